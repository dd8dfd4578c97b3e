#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "services/IBroadcastPanel.h"

#include <functional>

namespace tw
{

template <typename T> class TypeDescriptor;
class Button;
class CanvasScaler;
class GameObject;
class RectTransform;
class Text;

// The broadcast panel of the UI (the child "BroadcastPanel" of the UI object): the countdown
// before a broadcast starts, the offer to resume a broadcast found paused after the background,
// and broadcast errors. The UI controller calls Init when it finds the panel; the broadcast
// controller reaches it through IBroadcastPanel.
//
// The countdown runs on scaled time: "3", "2", "1", then after 3 seconds the panel hides and the
// completion runs. The popups' buttons (m_yesButton, m_noButton, m_errorOkButton) call
// OnYesPressed, OnNoPressed and OnErrorOkPressed.
class BroadcastPanel : public Component, public IBroadcastPanel
{
public:
    static constexpr float COUNTDOWN_START_TIME = 3.0f;

    // Both deactivate the panel, the resume popup, the error popup and the countdown text; Init
    // also binds the popups' buttons (once).
    void Init();
    void Hide();

    void ShowResumePopup(std::function<void()> onYes, std::function<void()> onNo) override;
    void ShowCountdown(std::function<void()> onCountdownComplete) override;
    // Shows the error's message in the error popup (and the panel, so the popup can be seen).
    void ShowError(const Error& error) override;
    Rect FrontCameraRect() const override;

    void OnYesPressed();
    void OnNoPressed();
    void OnErrorOkPressed() { Hide(); }

    bool CountdownRunning() const { return m_counterRunning; }

    void Update() override;

    static void Describe(TypeDescriptor<BroadcastPanel>& d);

private:
    void SetActive(const Ref<GameObject>& object, bool active);

    Ref<GameObject> m_resumePopupRoot;
    Ref<GameObject> m_errorPopup;
    Ref<Text> m_countdownText;
    Ref<Text> m_errorText;
    Ref<RectTransform> m_frontCameraRectTransform;
    Ref<CanvasScaler> m_canvasScaler;
    Ref<Button> m_yesButton;
    Ref<Button> m_noButton;
    Ref<Button> m_errorOkButton;
    ScopedConnection m_yesConnection;
    ScopedConnection m_noConnection;
    ScopedConnection m_errorOkConnection;
    std::function<void()> m_onYes;
    std::function<void()> m_onNo;
    std::function<void()> m_onCountdownComplete;
    float m_countdownTimer = 0.0f;
    bool m_counterRunning = false;
    int m_shownSecond = 0; // the text is set only when the whole second changes
};

} // namespace tw
