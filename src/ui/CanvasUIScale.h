#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

namespace tw
{

template <typename T> class TypeDescriptor;
class CanvasScaler;
class UISafeAreaRoot;

// Applies the player's UI scale (AccessibilitySettings) through the canvas scaler on its own
// object: the scaler's reference resolution becomes the authored one divided by the effective
// scale, so everything below the canvas grows while layouts keep working in the same units (the
// canvas just has fewer of them). The authored reference is taken at creation. Re-applied when the
// setting changes and when the screen size changes; the safe-area root below is then refreshed
// so the screens follow at once. Main thread only.
class CanvasUIScale : public Component
{
public:
    static void Describe(TypeDescriptor<CanvasUIScale>& d);

    void Awake() override;
    void Update() override;

    // The factor applied last (1 at 100 %).
    float AppliedScale() const { return m_appliedScale; }
    void Apply();

private:
    Ref<CanvasScaler> m_scaler;
    Ref<UISafeAreaRoot> m_safeArea; // refreshed after a change (authored; optional)
    Vector2 m_authoredReference;
    float m_appliedScale = 1.0f;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    bool m_dirty = true;
    ScopedConnection m_changed;
};

} // namespace tw
