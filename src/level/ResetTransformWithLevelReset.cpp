/*
 * Records the object's local pose and scale in Awake and writes them back on each level reset.
 */
#include "level/ResetTransformWithLevelReset.h"

#include "level/Level.h"
#include "platform/core/Transform.h"

namespace tw
{

void ResetTransformWithLevelReset::Awake()
{
    const Transform& transform = GetTransform();
    // Local values keep the object's place relative to its parent, wherever the parent is.
    m_resetPosition = transform.LocalPosition();
    m_resetRotation = transform.LocalRotation();
    m_resetScale = transform.LocalScale();
    m_levelResetConnection = Level::OnLevelReset.Subscribe(
        [this](Level&)
        {
            Transform& t = GetTransform();
            t.SetLocalPosition(m_resetPosition);
            t.SetLocalRotation(m_resetRotation);
            t.SetLocalScale(m_resetScale);
        });
}

} // namespace tw
