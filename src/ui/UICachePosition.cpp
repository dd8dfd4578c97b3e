/*
 * Works out a rectangle's centre through UIExtensions::CanvasSpacePosition and keeps it for later
 * reading.
 */
#include "ui/UICachePosition.h"

#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIExtensions.h"

namespace tw
{

void UICachePosition::Describe(TypeDescriptor<UICachePosition>& d)
{
    d.Field("m_canvasScaler", &UICachePosition::m_canvasScaler);
}

void UICachePosition::SavePosition()
{
    if (m_cached)
    {
        return;
    }
    const RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    const CanvasScaler* scaler = m_canvasScaler.Get();
    // Both are needed: the rectangle supplies the centre, the scaler the frame in which it is
    // expressed.
    if (rect && scaler)
    {
        m_cachedPosition = UIExtensions::CanvasSpacePosition(*rect, *scaler);
    }
}

} // namespace tw
