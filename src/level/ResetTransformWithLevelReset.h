#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// Puts its object back to the local position, rotation and scale it had at creation on every
// level reset, so what the player's elements moved during an attempt starts the next one in place.
class ResetTransformWithLevelReset : public Component
{
public:
    void Awake() override;

    static void Describe(TypeDescriptor<ResetTransformWithLevelReset>&) {}

private:
    Vector3 m_resetPosition = Vector3::Zero();
    Quaternion m_resetRotation = Quaternion::Identity();
    Vector3 m_resetScale = Vector3::One();
    ScopedConnection m_levelResetConnection;
};

} // namespace tw
