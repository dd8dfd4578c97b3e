/*
 * Chooses one of two stored layouts at creation and writes it to the element's scale and anchored
 * position. Capturing and both configure steps are virtual, so a subclass can add a property of
 * its own to the same sequence.
 */
#include "ui/LayoutModifier.h"

#include "device/EquivalentDevice.h"
#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace tw
{

void LayoutModifier::Describe(TypeDescriptor<LayoutModifier>& d)
{
    d.Field("m_modifiedScale", &LayoutModifier::m_modifiedScale);
    d.Field("m_modifedAnchor", &LayoutModifier::m_modifedAnchor);
    d.Field("m_defaultScale", &LayoutModifier::m_defaultScale);
    d.Field("m_defaultAnchor", &LayoutModifier::m_defaultAnchor);
    d.Field("m_hasValidValues", &LayoutModifier::m_hasValidValues);
}

void LayoutModifier::Awake()
{
    // Capture has to come before configuring, which overwrites the live scale and position that it
    // reads.
    if (!m_hasValidValues)
    {
        CacheIntialValues();
    }
    ConfigureForCurrentAspect();
}

RectTransform* LayoutModifier::Rect() const
{
    return GetGameObject().GetComponent<RectTransform>();
}

void LayoutModifier::ConfigureForCurrentAspect()
{
    if (EquivalentDevice::DeviceHasIPadAspect())
    {
        ConfigureForIPad();
    }
    else
    {
        ConfigureForDefault();
    }
}

void LayoutModifier::Apply(const Vector2& scale, const Vector2& anchor)
{
    GetTransform().SetLocalScale({scale.x, scale.y, 0.0f});
    // Without a RectTransform only the scale is applied.
    if (RectTransform* rect = Rect())
    {
        rect->SetAnchoredPosition(anchor);
    }
}

void LayoutModifier::ConfigureForIPad()
{
    Apply(m_modifiedScale, m_modifedAnchor);
}

void LayoutModifier::ConfigureForDefault()
{
    Apply(m_defaultScale, m_defaultAnchor);
}

void LayoutModifier::CacheIntialValues()
{
    const Vector3& scale = GetTransform().LocalScale();
    // Both layouts start out equal, so either branch of the aspect check reproduces the authored x
    // and y values.
    m_defaultScale = m_modifiedScale = {scale.x, scale.y};
    const RectTransform* rect = Rect();
    m_defaultAnchor = m_modifedAnchor = rect ? rect->AnchoredPosition() : Vector2();
    // Stops a later Awake from capturing over these values.
    m_hasValidValues = true;
}

} // namespace tw
