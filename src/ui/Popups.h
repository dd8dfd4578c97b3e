#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

#include <array>
#include <functional>
#include <string_view>

namespace tw
{

template <typename T> class TypeDescriptor;
class CanvasGroup;
class CanvasScaler;
class Popup;
class RectTransform;
class UISafeAreaRoot;

// The popup layer: one child per Popups::Type, named after it, shown one at a time. Showing a
// popup puts the layer a screen's width to the right and slides it in; hiding slides it out again
// and then deactivates it. The layer's object is active exactly while a popup is on show.
//
// The UI controller calls Initialise on its first frame; from then on the layer answers the back
// action (BackButtonChain, as an overlay) while it is shown; a press while it is already closing
// is taken and ignored. With reduced motion (AccessibilitySettings) the layer fades in place. Slides run on
// unscaled time for popups whose UpdateWhenPaused is true, else on game time. Main thread only.
class Popups : public Component
{
public:
    enum class Type
    {
        Settings,
        Info,
        CameraPermissions,
        Event,
        RealityLocked,
        NumTypes,
        None = NumTypes
    };

    // "Settings", "Info", ...; "None" for NumTypes and anything outside.
    static const char* TypeName(Type type);

    void Initialise();
    // Slides the popup of `type` in over `transitionDuration` seconds; `onClosing` is called when it
    // starts to close (Hide, or the back action). A type without a popup child is a content error of
    // the UI template: logged, nothing shown.
    void Show(Type type, float transitionDuration, std::function<void()> onClosing);
    // Slides the layer out and, when it is out, hides the popup and the layer.
    void Hide();
    // Switches the content to another popup at once, without a slide; None hides.
    void Swap(Type type);
    // The layer's object is active.
    bool Showing() const;
    Type CurrentType() const { return m_currentType; }
    Popup* FindPopup(Type type) const;

    void OnDestroy() override;

    static void Describe(TypeDescriptor<Popups>& d);

private:
    bool HandleBackPressed();
    // The distance the layer travels, in its own units.
    float SlideDistance() const;
    bool CurrentUpdatesWhenPaused() const;
    // The layer's way in or out: a slide, or with reduced motion a fade of its canvas group in
    // place (when the layer has one).
    Tween Transition(bool in, float duration, bool unscaled);
    void SetLayerX(float x);
    float LayerX() const;
    void PlayPressed() const;

    Ref<CanvasScaler> m_scaler;       // width source for the slide distance (authored)
    Ref<UISafeAreaRoot> m_uiSafeArea; // converts a screen width to the layer's units (authored)
    std::array<Ref<Popup>, static_cast<size_t>(Type::NumTypes)> m_popups;
    Type m_currentType = Type::None;
    float m_transitionDuration = 1.0f;
    std::function<void()> m_onClosing;
    Ref<RectTransform> m_popupsTransform;
    float m_inX = 0.0f;
    Ref<CanvasGroup> m_group; // the layer's own, optional: faded instead of sliding with reduced motion
    Tween m_slide;
    bool m_initialised = false;
    bool m_closing = false; // Hide has started and its slide has not arrived
};

} // namespace tw
