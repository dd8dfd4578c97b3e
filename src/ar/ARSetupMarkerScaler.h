#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// On the placement marker's mesh: sizes it to the volume the marker stands for (the setup data's
// MarkerVolume), given the mesh's own size in its units.
class ARSetupMarkerScaler : public Component
{
public:
    void Awake() override;

    static void Describe(TypeDescriptor<ARSetupMarkerScaler>& d)
    {
        d.Field("m_meshSize", &ARSetupMarkerScaler::m_meshSize);
    }

private:
    Vector3 m_meshSize{10.0f, 10.0f, 10.0f};
};

} // namespace tw
