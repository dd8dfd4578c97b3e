/*
 * Runs the popup layer: it finds the popup children, moves or fades the whole layer in and out,
 * and answers the back action. Initialise must come first, because it fills m_popups and reads the
 * resting x that all later slides are measured from. Show and Hide both replace the one tween in
 * m_slide, built by Transition; Hide leaves the clean-up to that tween's completion. m_closing
 * spans the time between the two, and m_currentType names the popup that the completion will hide.
 */
#include "ui/Popups.h"

#include "game/SRResources.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "ui/AccessibilitySettings.h"
#include "ui/BackButtonChain.h"
#include "ui/Popup.h"
#include "ui/UISafeAreaRoot.h"
#include "util/SceneObjectExtension.h"

#include <cmath>
#include <utility>

namespace tw
{

namespace
{
// Indexed by Popups::Type, and also the names the child objects are looked up by, so the order
// must follow the enum. The assertion checks the count, not the order.
constexpr const char* TYPE_NAMES[] = {"Settings", "Info", "CameraPermissions", "Event", "RealityLocked"};
static_assert(std::size(TYPE_NAMES) == static_cast<size_t>(Popups::Type::NumTypes));
} // namespace

const char* Popups::TypeName(Type type)
{
    // A negative value turns into a huge index here, so it ends up as "None" just like NumTypes.
    const auto i = static_cast<size_t>(type);
    return i < std::size(TYPE_NAMES) ? TYPE_NAMES[i] : "None";
}

void Popups::Describe(TypeDescriptor<Popups>& d)
{
    d.Field("m_scaler", &Popups::m_scaler);
    d.Field("m_uiSafeArea", &Popups::m_uiSafeArea);
}

void Popups::Initialise()
{
    if (m_initialised)
    {
        return;
    }
    m_initialised = true;
    m_popupsTransform = GetGameObject().GetComponent<RectTransform>();
    if (!m_popupsTransform)
    {
        Log::Error(Concat("Popups: the popup layer ", GetGameObject().Name(), " has no RectTransform"));
    }
    // Read before any Show shifts the layer; read later, it could take an off-screen x for the
    // resting place.
    m_inX = LayerX();
    m_group = GetGameObject().GetComponent<CanvasGroup>();
    for (int i = 0; i < static_cast<int>(Type::NumTypes); ++i)
    {
        const auto type = static_cast<Type>(i);
        GameObject* child = SceneObjectExtension::FindChild(GetGameObject(), TypeName(type), false);
        Popup* popup = child ? child->GetComponent<Popup>() : nullptr;
        if (!popup)
        {
            // The slot stays empty, so FindPopup returns null for this type and Show or Swap logs
            // the error when it is asked for.
            continue;
        }
        popup->Initialise();
        m_popups[static_cast<size_t>(i)] = popup;
        // Deactivated directly rather than through Popup::Hide, so a subclass's Hide does not run
        // for a popup that was never shown.
        child->SetActive(false);
    }
    GetGameObject().SetActive(false);
    // The listener outlives nothing: a destroyed layer reads as none and lets the press through.
    BackButtonChain::RegisterOverlay(
        *this,
        [self = Ref<Popups>(this)]
        {
            const Popups* popups = self.Get();
            return popups && popups->GetGameObject().ActiveInHierarchy();
        },
        [self = Ref<Popups>(this)]
        {
            Popups* popups = self.Get();
            return popups && popups->HandleBackPressed();
        });
}

Popup* Popups::FindPopup(Type type) const
{
    const auto i = static_cast<size_t>(type);
    return i < m_popups.size() ? m_popups[i].Get() : nullptr;
}

bool Popups::Showing() const
{
    return GetGameObject().ActiveSelf();
}

float Popups::SlideDistance() const
{
    // The width is divided by the safe area's scale because the layer moves in scaled units: a
    // width of 1920 at scale 0.8 needs 2400 units. Without a safe area the scale counts as 1, a
    // scale near zero falls back to the plain width, and without a scaler the distance is 0.
    const float width = m_scaler ? m_scaler->RectWidth() : 0.0f;
    const UISafeAreaRoot* safeArea = m_uiSafeArea.Get();
    const float scale = safeArea ? safeArea->GetTransform().LocalScale().x : 1.0f;
    return std::fabs(scale) > 1e-6f ? width / scale : width;
}

bool Popups::CurrentUpdatesWhenPaused() const
{
    const Popup* popup = FindPopup(m_currentType);
    // With no current popup the answer is true, which means unscaled time.
    return !popup || popup->UpdateWhenPaused();
}

float Popups::LayerX() const
{
    const RectTransform* rect = m_popupsTransform.Get();
    return rect ? rect->AnchoredPosition().x : 0.0f;
}

void Popups::SetLayerX(float x)
{
    if (RectTransform* rect = m_popupsTransform.Get())
    {
        rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
    }
}

void Popups::PlayPressed() const
{
    AudioSystem::Current().PlaySound(SRResources::Templates::Audio::AudioManagerGroups::Pressed().Name(),
                                     1.0f);
}

namespace
{
// Tweens the layer's anchored x, keeping y.
Tween TweenLayerX(const Ref<RectTransform>& layer, float x, float duration, bool unscaled)
{
    return TweenService::Instance()
        .To(
            [layer]
            {
                const RectTransform* rect = layer.Get();
                return rect ? rect->AnchoredPosition().x : 0.0f;
            },
            [layer](float value)
            {
                if (RectTransform* rect = layer.Get())
                {
                    rect->SetAnchoredPosition({value, rect->AnchoredPosition().y});
                }
            },
            x, duration)
        .SetUpdate(unscaled ? UpdateType::Real : UpdateType::Normal);
}

// Fades from whatever alpha the group has at the start, so a hide that interrupts a fade in
// carries on from there.
Tween TweenGroupAlpha(const Ref<CanvasGroup>& group, float alpha, float duration, bool unscaled)
{
    return TweenService::Instance()
        .To(
            [group]
            {
                const CanvasGroup* g = group.Get();
                return g ? g->Alpha() : 1.0f;
            },
            [group](float value)
            {
                if (CanvasGroup* g = group.Get())
                {
                    g->SetAlpha(value);
                }
            },
            alpha, duration)
        .SetUpdate(unscaled ? UpdateType::Real : UpdateType::Normal);
}
} // namespace

Tween Popups::Transition(bool in, float duration, bool unscaled)
{
    // With a resting x of 0 and a distance of 2400, in aims for 0 and out for 2400.
    const float x = in ? m_inX : m_inX + SlideDistance();
    if (!AccessibilitySettings::ReduceMotion() || !m_group)
    {
        if (CanvasGroup* group = m_group.Get())
        {
            // An earlier fade out may have left the group at alpha 0; if reduced motion was
            // switched off since, the layer would slide in unseen.
            group->SetAlpha(1.0f);
        }
        return TweenLayerX(m_popupsTransform, x, duration, unscaled);
    }
    // Reduced motion: the layer stays in place and fades.
    SetLayerX(m_inX);
    return TweenGroupAlpha(m_group, in ? 1.0f : 0.0f, AccessibilitySettings::FadeDuration(duration),
                           unscaled);
}

void Popups::Show(Type type, float transitionDuration, std::function<void()> onClosing)
{
    Popup* popup = FindPopup(type);
    if (!popup)
    {
        Log::Error(Concat("Popups: the UI template has no popup named ", TypeName(type), " below ",
                          GetGameObject().Name()));
        // Returns before any state changes, so a popup already on show stays as it is, with its
        // closing callback.
        return;
    }
    m_currentType = type;
    m_transitionDuration = transitionDuration;
    m_onClosing = std::move(onClosing);
    // Killing a closing slide also drops its completion, so the steps below do that work
    // themselves: they hide the old popup and clear m_closing.
    m_slide.Kill();
    // A popup still sliding out when the next one comes lost its hide with the killed slide.
    for (const Ref<Popup>& other : m_popups)
    {
        if (other && other.Get() != popup && other->IsShowing())
        {
            other->Hide();
        }
    }
    m_closing = false;
    SetLayerX(m_inX + SlideDistance());
    if (CanvasGroup* group = m_group.Get(); group && AccessibilitySettings::ReduceMotion())
    {
        // The fade starts from the group's current alpha, so it must be 0 here for the popup to
        // appear gradually.
        group->SetAlpha(0.0f);
    }
    popup->Show();
    m_slide = Transition(true, transitionDuration, popup->UpdateWhenPaused());
    // Activated last, when the layer is already off to the side or transparent, so it is not seen
    // in its resting place before the transition.
    GetGameObject().SetActive(true);
}

void Popups::Hide()
{
    m_slide.Kill();
    m_closing = true;
    // Uses the duration given to the last Show. The popup and the layer stay active until the
    // transition arrives, or it would vanish at once.
    m_slide = Transition(false, m_transitionDuration, CurrentUpdatesWhenPaused())
                  .OnComplete(
                      [self = Ref<Popups>(this)]
                      {
                          Popups* popups = self.Get();
                          if (!popups)
                          {
                              return;
                          }
                          // Looked up on arrival, not when Hide was called, so a Swap made during
                          // the slide gets the popup it switched to hidden. The type is reset
                          // after this lookup for the same reason.
                          if (Popup* current = popups->FindPopup(popups->m_currentType))
                          {
                              current->Hide();
                          }
                          popups->GetGameObject().SetActive(false);
                          popups->m_currentType = Type::None;
                          popups->m_closing = false;
                      });
    if (m_onClosing)
    {
        // Runs at the start of the close, while the popup is still current and visible.
        m_onClosing();
    }
    PlayPressed();
}

void Popups::Swap(Type type)
{
    if (m_currentType == Type::None)
    {
        Log::Error("Cannot swap to a new popup if there is none to swap from");
        return;
    }
    if (type == Type::None)
    {
        Hide();
        return;
    }
    // Checked before the current popup is hidden, so a missing one leaves the old popup on show.
    // The layer's position, transition duration and closing callback carry over from the last
    // Show.
    Popup* next = FindPopup(type);
    if (!next)
    {
        Log::Error(Concat("Popups: the UI template has no popup named ", TypeName(type), " below ",
                          GetGameObject().Name()));
        return;
    }
    if (Popup* current = FindPopup(m_currentType))
    {
        current->Hide();
    }
    next->Show();
    m_currentType = type;
}

bool Popups::HandleBackPressed()
{
    if (!GetGameObject().ActiveInHierarchy())
    {
        return false;
    }
    // A controller's held button repeats every frame: the popup already on its way out stays so.
    if (!m_closing)
    {
        Hide();
    }
    // Reports the press as handled even while closing, so it does not reach whatever lies behind
    // the layer.
    return true;
}

void Popups::OnDestroy()
{
    m_slide.Kill();
}

} // namespace tw
