/*
 * Wraps screen and overlay handlers in hardware back-button listeners whose result says whether
 * the press was used. Overlays also go into one shared list that each screen's listener checks
 * before acting, so a showing overlay holds the screens back whatever the order of registration.
 */
#include "ui/BackButtonChain.h"

#include "input/HardwareBackButton.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "ui/UIController.h"

#include <utility>
#include <vector>

namespace tw
{

namespace
{
struct Overlay
{
    Ref<Component> owner;
    std::function<bool()> showing;
};

std::vector<Overlay>& Overlays()
{
    // Built on first use, so it exists however early the first overlay registers.
    static std::vector<Overlay> s_overlays;
    return s_overlays;
}

// The UI root above the screen fades between screens.
bool ScreenChangeUnderWay(const Component& screen)
{
    const UIController* ui = screen.GetGameObject().GetComponentInParent<UIController>();
    return ui && ui->FadeRunning();
}
} // namespace

bool BackButtonChain::OverlayShowing()
{
    for (const Overlay& overlay : Overlays())
    {
        if (overlay.owner && overlay.showing && overlay.showing())
        {
            return true;
        }
    }
    return false;
}

void BackButtonChain::RegisterScreen(Component& screen, Handler onBack)
{
    HardwareBackButton::RegisterListener(
        [owner = Ref<Component>(&screen), onBack = std::move(onBack)]
        {
            const Component* component = owner.Get();
            // Returning false passes the press on, which leaves it for the overlay's own listener.
            if (!component || !component->GetGameObject().ActiveInHierarchy() || OverlayShowing())
            {
                return false;
            }
            if (ScreenChangeUnderWay(*component))
            {
                return true;
            }
            return onBack && onBack();
        });
}

void BackButtonChain::RegisterOverlay(Component& overlay, std::function<bool()> showing, Handler onBack)
{
    const Ref<Component> owner(&overlay);
    // Copies `showing`, because the listener below moves the original away.
    Overlays().push_back({owner, showing});
    HardwareBackButton::RegisterListener(
        [owner, showing = std::move(showing), onBack = std::move(onBack)]
        {
            if (!owner || !showing || !showing())
            {
                return false;
            }
            return onBack && onBack();
        });
}

void BackButtonChain::Reset()
{
    // Empties only the list; listeners already registered hold their own copies and are untouched
    // here.
    Overlays().clear();
}

} // namespace tw
