/*
 * Shows one of three things on a shared panel object: a resume question, a countdown or an error
 * message. Each Show method activates the panel together with its own part, and Hide switches all
 * of it off again. The question and the countdown store the caller's callbacks, which a button
 * press or Update later takes out and runs. Init has to run before the buttons do anything.
 */
#include "services/BroadcastPanel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

namespace tw
{

// Only the references to other objects are described; callbacks, connections and countdown state
// exist at run time alone.
void BroadcastPanel::Describe(TypeDescriptor<BroadcastPanel>& d)
{
    d.Field("m_resumePopupRoot", &BroadcastPanel::m_resumePopupRoot);
    d.Field("m_errorPopup", &BroadcastPanel::m_errorPopup);
    d.Field("m_countdownText", &BroadcastPanel::m_countdownText);
    d.Field("m_errorText", &BroadcastPanel::m_errorText);
    d.Field("m_frontCameraRectTransform", &BroadcastPanel::m_frontCameraRectTransform);
    d.Field("m_canvasScaler", &BroadcastPanel::m_canvasScaler);
    d.Field("m_yesButton", &BroadcastPanel::m_yesButton);
    d.Field("m_noButton", &BroadcastPanel::m_noButton);
    d.Field("m_errorOkButton", &BroadcastPanel::m_errorOkButton);
}

void BroadcastPanel::Init()
{
    // The Connected check keeps a second Init from subscribing twice, which would run each handler
    // twice per click. A missing button is skipped and stays unbound, so a later Init can still
    // bind it.
    auto bind = [](const Ref<Button>& button, ScopedConnection& connection, std::function<void()> onClick)
    {
        if (Button* b = button.Get(); b != nullptr && !connection.Connected())
        {
            connection = b->OnClick().Subscribe(std::move(onClick));
        }
    };
    bind(m_yesButton, m_yesConnection, [this] { OnYesPressed(); });
    bind(m_noButton, m_noConnection, [this] { OnNoPressed(); });
    bind(m_errorOkButton, m_errorOkConnection, [this] { OnErrorOkPressed(); });
    Hide();
}

void BroadcastPanel::SetActive(const Ref<GameObject>& object, bool active)
{
    if (GameObject* o = object.Get())
    {
        o->SetActive(active);
    }
}

void BroadcastPanel::Hide()
{
    GetGameObject().SetActive(false);
    SetActive(m_resumePopupRoot, false);
    SetActive(m_errorPopup, false);
    if (Text* text = m_countdownText.Get())
    {
        text->GetGameObject().SetActive(false);
    }
}

void BroadcastPanel::ShowResumePopup(std::function<void()> onYes, std::function<void()> onNo)
{
    GetGameObject().SetActive(true);
    SetActive(m_resumePopupRoot, true);
    // A second call before an answer replaces both callbacks.
    m_onYes = std::move(onYes);
    m_onNo = std::move(onNo);
}

void BroadcastPanel::OnYesPressed()
{
    // Moved out first: the callback may show the panel again.
    std::function<void()> onYes = std::move(m_onYes);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. Both
    // callbacks go together: one answer uses up the question, and another press finds nothing to
    // call.
    m_onYes = nullptr;
    m_onNo = nullptr;
    if (onYes)
    {
        onYes();
    }
    Hide();
}

void BroadcastPanel::OnNoPressed()
{
    std::function<void()> onNo = std::move(m_onNo);
    m_onYes = nullptr;
    m_onNo = nullptr;
    if (onNo)
    {
        onNo();
    }
    Hide();
}

void BroadcastPanel::ShowCountdown(std::function<void()> onCountdownComplete)
{
    GetGameObject().SetActive(true);
    if (Text* text = m_countdownText.Get())
    {
        text->GetGameObject().SetActive(true);
        text->SetText(std::to_string(static_cast<int>(COUNTDOWN_START_TIME)));
    }
    // Matches the text just set, so Update does not write the same number again on its first
    // frame.
    m_shownSecond = static_cast<int>(COUNTDOWN_START_TIME);
    m_countdownTimer = COUNTDOWN_START_TIME;
    m_counterRunning = true;
    m_onCountdownComplete = std::move(onCountdownComplete);
}

void BroadcastPanel::Update()
{
    if (!m_counterRunning)
    {
        return;
    }
    m_countdownTimer -= Time::DeltaTime();
    if (m_countdownTimer > 0.0f)
    {
        // Rounded up so that each number stays for a full second: 2.98 left still shows 3, 2.0
        // shows 2 and 0.4 shows 1.
        const int second = static_cast<int>(std::ceil(m_countdownTimer));
        Text* text = m_countdownText.Get();
        if (text != nullptr && second != m_shownSecond)
        {
            m_shownSecond = second;
            text->SetText(std::to_string(second));
        }
        return;
    }
    // The running flag, the panel and the stored callback are all cleared before the callback
    // runs, so it can start a new countdown without this method undoing it.
    m_counterRunning = false;
    Hide();
    std::function<void()> onComplete = std::move(m_onCountdownComplete);
    m_onCountdownComplete = nullptr;
    if (onComplete)
    {
        onComplete();
    }
}

void BroadcastPanel::ShowError(const Error& error)
{
    if (Text* text = m_errorText.Get())
    {
        text->SetText(error.Message());
    }
    GetGameObject().SetActive(true);
    SetActive(m_errorPopup, true);
}

Rect BroadcastPanel::FrontCameraRect() const
{
    // Below a screen canvas, world space is already screen pixels: the scaler's factor is in it.
    const RectTransform* rect = m_frontCameraRectTransform.Get();
    return rect != nullptr ? rect->WorldRect() : Rect{};
}

} // namespace tw
