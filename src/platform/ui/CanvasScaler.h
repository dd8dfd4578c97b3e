#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// How a canvas on the same object maps UI units to pixels.
// - ConstantPixelSize: m_scaleFactor pixels per unit, whatever the screen.
// - ScaleWithScreenSize: the canvas is laid out for m_referenceResolution and scaled to the
//   screen. With MatchWidthOrHeight the factor blends, in log space, between matching the width
//   (m_matchWidthOrHeight 0) and matching the height (1); Expand picks the smaller factor (the
//   whole reference fits), Shrink the larger (the reference covers the screen).
// The canvas rectangle is then (screen size / factor) units: at 1170 x 2532 with a 1080 x 1920
// reference matched on width, it is 1080 units wide. Factors are never below 1e-4.
class CanvasScaler : public Component
{
public:
    enum class ScaleMode
    {
        ConstantPixelSize,
        ScaleWithScreenSize,
        NumModes
    };
    enum class ScreenMatchMode
    {
        MatchWidthOrHeight,
        Expand,
        Shrink,
        NumModes
    };

    static void Describe(TypeDescriptor<CanvasScaler>& d);

    ScaleMode UiScaleMode() const { return m_uiScaleMode; }
    void SetUiScaleMode(ScaleMode mode) { m_uiScaleMode = mode; }
    const Vector2& ReferenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(Vector2 r) { m_referenceResolution = r; }
    ScreenMatchMode MatchMode() const { return m_screenMatchMode; }
    void SetMatchMode(ScreenMatchMode mode) { m_screenMatchMode = mode; }
    float MatchWidthOrHeight() const { return m_matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m) { m_matchWidthOrHeight = m; }
    float ScaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float f) { m_scaleFactor = f; }

    // Pixels per UI unit for a target of this many pixels.
    float ScaleFactorFor(float pixelWidth, float pixelHeight) const;
    // The canvas rectangle's size in UI units (its RectTransform on the same object).
    float RectWidth() const;
    float RectHeight() const;

private:
    ScaleMode m_uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 m_referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode m_screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_matchWidthOrHeight = 0.0f;
    float m_scaleFactor = 1.0f;
};

} // namespace tw
