#include "services/VideoButtons.h"

#include "game/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "services/BroadcastController.h"
#include "services/VideoCameraButton.h"
#include "services/VideoFeatureToggleButton.h"
#include "services/VideoPauseResumeButton.h"

namespace tw
{
namespace
{
std::vector<RectTransform*> ColumnButtons(GameObject* root)
{
    std::vector<RectTransform*> buttons;
    if (root == nullptr)
    {
        return buttons;
    }
    for (Transform* child : root->GetTransform().Children())
    {
        if (RectTransform* rect = child->GetGameObject().GetComponent<RectTransform>())
        {
            buttons.push_back(rect);
        }
    }
    return buttons;
}
} // namespace

void VideoButtons::Describe(TypeDescriptor<VideoButtons>& d)
{
    d.Field("m_direction", &VideoButtons::m_direction);
    d.Field("m_broadcastingRoot", &VideoButtons::m_broadcastingRoot);
    d.Field("m_notBroadcastingRoot", &VideoButtons::m_notBroadcastingRoot);
    d.Field("m_mainButton", &VideoButtons::m_mainButton);
    d.Field("m_micButton", &VideoButtons::m_micButton);
    d.Field("m_frontCamButton", &VideoButtons::m_frontCamButton);
    d.Field("m_pauseResumeButton", &VideoButtons::m_pauseResumeButton);
    d.Field("m_canvasScaler", &VideoButtons::m_canvasScaler);
}

void VideoButtons::Start()
{
    GameController* controller = GameController::Instance();
    m_broadcast = controller != nullptr ? controller->GetBroadcastController() : nullptr;
    BroadcastController* broadcast = m_broadcast.Get();
    if (broadcast == nullptr || !broadcast->Available())
    {
        GetGameObject().SetActive(false);
        return;
    }
    m_broadcastingButtonsAnimation =
        std::make_unique<VideoButtonsAnimation>(ColumnButtons(m_broadcastingRoot.Get()), m_direction);
    m_notBroadcastingButtonsAnimation =
        std::make_unique<VideoButtonsAnimation>(ColumnButtons(m_notBroadcastingRoot.Get()), m_direction);
    if (VideoPauseResumeButton* pauseResume = m_pauseResumeButton.Get())
    {
        if (const RectTransform* rect = pauseResume->GetGameObject().GetComponent<RectTransform>())
        {
            m_pauseResumeButtonRect = rect->WorldRect();
        }
    }
    m_startedConnection = broadcast->OnStarted().Subscribe([this] { HandleOnStarted(); });
    m_stoppedConnection = broadcast->OnStopped().Subscribe([this] { HandleOnStopped(); });
    m_errorConnection = broadcast->OnBroadcastError().Subscribe([this](const Result&) { HandleOnError(); });
    Refresh();
}

void VideoButtons::OnDestroy()
{
    m_broadcastingButtonsAnimation.reset();
    m_notBroadcastingButtonsAnimation.reset();
}

VideoButtonsAnimation* VideoButtons::CurrentColumn() const
{
    const BroadcastController* broadcast = m_broadcast.Get();
    return broadcast != nullptr && broadcast->Broadcasting() ? m_broadcastingButtonsAnimation.get()
                                                             : m_notBroadcastingButtonsAnimation.get();
}

void VideoButtons::Close()
{
    if (!GetGameObject().ActiveInHierarchy())
    {
        return;
    }
    if (VideoButtonsAnimation* column = CurrentColumn())
    {
        column->MoveOut(ANIMATION_TIME);
    }
}

void VideoButtons::OnMainButtonPressed()
{
    if (VideoButtonsAnimation* column = CurrentColumn())
    {
        column->Toggle(ANIMATION_TIME);
    }
}

void VideoButtons::OnPlayButtonPressed()
{
    if (BroadcastController* broadcast = m_broadcast.Get())
    {
        broadcast->StartBroadcast(m_pauseResumeButtonRect.x, m_pauseResumeButtonRect.y,
                                  m_pauseResumeButtonRect.width, m_pauseResumeButtonRect.height);
    }
}

void VideoButtons::OnPauseResumeButtonPressed()
{
    BroadcastController* broadcast = m_broadcast.Get();
    if (broadcast == nullptr)
    {
        return;
    }
    if (broadcast->Paused())
    {
        broadcast->ResumeBroadcast();
    }
    else
    {
        broadcast->PauseBroadcast();
    }
    if (VideoPauseResumeButton* button = m_pauseResumeButton.Get())
    {
        button->SetState(broadcast->Paused());
    }
}

void VideoButtons::OnStopButtonPressed()
{
    if (BroadcastController* broadcast = m_broadcast.Get())
    {
        broadcast->StopBroadcast();
    }
}

void VideoButtons::OnMicButtonPressed()
{
    BroadcastController* broadcast = m_broadcast.Get();
    if (broadcast == nullptr)
    {
        return;
    }
    broadcast->ToggleMic();
    if (VideoFeatureToggleButton* button = m_micButton.Get())
    {
        button->SetState(broadcast->MicOn());
    }
}

void VideoButtons::OnFrontCamButtonPressed()
{
    BroadcastController* broadcast = m_broadcast.Get();
    if (broadcast == nullptr)
    {
        return;
    }
    broadcast->ToggleFrontCam();
    if (VideoFeatureToggleButton* button = m_frontCamButton.Get())
    {
        button->SetState(broadcast->FrontCamOn());
    }
}

void VideoButtons::HandleOnStarted()
{
    if (m_notBroadcastingButtonsAnimation)
    {
        m_notBroadcastingButtonsAnimation->MoveOut(ANIMATION_TIME);
    }
    Refresh();
}

void VideoButtons::HandleOnStopped()
{
    if (m_broadcastingButtonsAnimation)
    {
        m_broadcastingButtonsAnimation->MoveOut(ANIMATION_TIME);
    }
    Refresh();
}

void VideoButtons::HandleOnError()
{
    for (VideoButtonsAnimation* column :
         {m_broadcastingButtonsAnimation.get(), m_notBroadcastingButtonsAnimation.get()})
    {
        if (column != nullptr)
        {
            column->MoveOut(ANIMATION_TIME);
        }
    }
    Refresh();
}

void VideoButtons::Refresh()
{
    const BroadcastController* broadcast = m_broadcast.Get();
    if (broadcast == nullptr)
    {
        return;
    }
    if (VideoCameraButton* main = m_mainButton.Get())
    {
        main->SetState(broadcast->Broadcasting());
    }
    if (VideoFeatureToggleButton* frontCam = m_frontCamButton.Get())
    {
        frontCam->SetState(broadcast->FrontCamOn());
    }
    if (VideoFeatureToggleButton* mic = m_micButton.Get())
    {
        mic->SetState(broadcast->MicOn());
    }
    if (VideoPauseResumeButton* pauseResume = m_pauseResumeButton.Get())
    {
        pauseResume->SetState(broadcast->Paused());
    }
}

} // namespace tw
