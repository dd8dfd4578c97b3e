/*
 * Works out how many pixels one UI unit covers, from a fixed factor or from the target size
 * against a reference resolution. The factor depends on the arguments and settings alone, so it
 * can be asked for before layout; RectWidth and RectHeight read the RectTransform instead.
 */
#include "platform/ui/CanvasScaler.h"

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace tw
{

namespace
{
// Keeps factors above zero, since Canvas divides by them.
constexpr float MIN_FACTOR = 1e-4f;
}

void CanvasScaler::Describe(TypeDescriptor<CanvasScaler>& d)
{
    d.Field("m_uiScaleMode", &CanvasScaler::m_uiScaleMode);
    d.Field("m_referenceResolution", &CanvasScaler::m_referenceResolution);
    d.Field("m_screenMatchMode", &CanvasScaler::m_screenMatchMode);
    d.Field("m_matchWidthOrHeight", &CanvasScaler::m_matchWidthOrHeight);
    d.Field("m_scaleFactor", &CanvasScaler::m_scaleFactor);
}

float CanvasScaler::ScaleFactorFor(float pixelWidth, float pixelHeight) const
{
    if (m_uiScaleMode == ScaleMode::ConstantPixelSize)
    {
        return std::max(m_scaleFactor, MIN_FACTOR);
    }
    // Also guards the divisions and logarithms below, which need positive sizes.
    if (m_referenceResolution.x <= 0.0f || m_referenceResolution.y <= 0.0f || pixelWidth <= 0.0f ||
        pixelHeight <= 0.0f)
    {
        return 1.0f;
    }
    const float wx = pixelWidth / m_referenceResolution.x;
    const float wy = pixelHeight / m_referenceResolution.y;
    float factor = 1.0f;
    switch (m_screenMatchMode)
    {
    case ScreenMatchMode::Expand:
        factor = std::min(wx, wy);
        break;
    case ScreenMatchMode::Shrink:
        factor = std::max(wx, wy);
        break;
    default:
    {
        const float m = Mathf::Clamp01(m_matchWidthOrHeight);
        // Averaging logarithms treats doubling and halving as equal: wx 2 and wy 0.5 at m 0.5 give
        // 1, where a plain average would give 1.25.
        factor = std::exp2(std::log2(wx) * (1.0f - m) + std::log2(wy) * m);
        break;
    }
    }
    return std::max(factor, MIN_FACTOR);
}

float CanvasScaler::RectWidth() const
{
    const RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    return rect ? rect->Width() : 0.0f;
}

float CanvasScaler::RectHeight() const
{
    const RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    return rect ? rect->Height() : 0.0f;
}

} // namespace tw
