#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/GameScreen.h"
#include "ui/PopupSpawner.h"

#include <functional>

namespace tw
{

class GameObject;
class RectTransform;
class Text;

// The root menu: the three sections ORIGINAL, BLACK and REALITY (each a SectionButton below the
// screen). REALITY stays closed until RealitySectionLock opens it; while it is closed its label
// sits above the lock text and the padlock stands in for its icon, and its button opens the
// RealityLocked popup through this screen. The back action quits the application.
class SectionSelectScreen : public GameScreen, public PopupSpawner
{
public:
    static constexpr float FADE_DURATION = 1.0f;

    // What quitting means in this run (the application's frame loop sets it); without one the
    // back action is logged and ignored.
    static void SetQuitHandler(std::function<void()> quit);

    static void Describe(TypeDescriptor<SectionSelectScreen>& d);

    void Start() override;
    void Show() override;
    void GotoPopup(Popups::Type popupType) override;

    void MoveToOriginalLevelSelect();
    // Does nothing while REALITY is locked.
    void MoveToRealityLevelSelect();
    // Quits when the screen is on show (true); otherwise leaves the back action to others.
    bool HandleBackPressed();

    // The lock state read by the last Show.
    bool RealityShownLocked() const { return m_realityShownLocked; }

private:
    // Once, on the first frame or the first Show, whichever comes first.
    void CaptureDefaults();
    void RefreshRealityEntry();

    Ref<RectTransform> m_realityText;
    Ref<Text> m_realityLockText;
    Ref<GameObject> m_realityIcon;
    Ref<GameObject> m_realityLockIcon;
    Ref<RectTransform> m_popupRoot; // slid aside while a popup is open
    Vector2 m_realityTextDefaultPos;
    float m_popupRootX = 0.0f;
    bool m_started = false;
    bool m_realityShownLocked = true;
};

} // namespace tw
