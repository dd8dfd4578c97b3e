#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/DataAsset.h"
#include "platform/scene/ObjectTemplate.h"

#include <string>

namespace tw
{

template <typename T> class TypeDescriptor;

// The AR mode's setup data ("AR/ARSetupData"): the template of the AR components object (session
// origin, AR camera, setup controller, the extra cameras) and the size of the volume the
// placement marker stands for, in scene units.
class ARSetupData : public DataAsset
{
public:
    // No operation loads it: placement runs as a screen over the current level.
    const std::string& CalibrationScenePath() const { return m_calibrationScenePath; }
    const AssetRef<ObjectTemplate>& ARComponents() const { return m_ARComponents; }
    const Vector3& MarkerVolume() const { return m_markerVolume; }

    static void Describe(TypeDescriptor<ARSetupData>& d);

private:
    std::string m_calibrationScenePath = "Game/Scenes/ARSetup";
    AssetRef<ObjectTemplate> m_ARComponents;
    Vector3 m_markerVolume{70.0f, 100.0f, 70.0f};
};

} // namespace tw
