/*
 * Adds up frame time and turns the rectangle by one fixed step whenever the period is reached.
 */
#include "ui/ProgressSpinner.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace tw
{

void ProgressSpinner::Describe(TypeDescriptor<ProgressSpinner>& d)
{
    d.Field("m_rotatePeriod", &ProgressSpinner::m_rotatePeriod);
}

void ProgressSpinner::Awake()
{
    m_transform = GetGameObject().GetComponent<RectTransform>();
}

void ProgressSpinner::Update()
{
    m_rotateTimer += Time::DeltaTime();
    if (m_rotateTimer < m_rotatePeriod)
    {
        return;
    }
    // Starting again from zero drops the surplus, and a frame makes one step at most: with a
    // period of 0.1 and frames of 0.03 seconds, the step comes at 0.12.
    m_rotateTimer = 0.0f;
    if (RectTransform* rect = m_transform.Get())
    {
        Transform& transform = rect->GetTransform();
        transform.SetLocalRotation(transform.LocalRotation() * Quaternion::Euler(0.0f, 0.0f, STEP_DEGREES));
    }
}

} // namespace tw
