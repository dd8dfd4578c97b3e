/*
 * Runs two folding columns of buttons, one for use during a broadcast and one for the rest of the
 * time, and passes clicks on to the broadcast and recording controllers. Start gathers the
 * controllers and the authored places, then RefreshAvailability builds the columns from what the
 * platform offers and rebuilds them when the offer changes. State flows back through Refresh,
 * which copies the controllers' state onto the buttons. Broadcast changes arrive as events, while
 * the recording state is polled in Update.
 */
#include "services/VideoButtons.h"

#include "game/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "services/BroadcastController.h"
#include "services/RecordingController.h"
#include "services/VideoCameraButton.h"
#include "services/VideoFeatureToggleButton.h"
#include "services/VideoPauseResumeButton.h"

#include <algorithm>

namespace tw
{
namespace
{
// Passes null through, so references that were never set can be handed in untested.
GameObject* ObjectOf(Component* component)
{
    return component != nullptr ? &component->GetGameObject() : nullptr;
}

// The column's buttons: the children of `root` the platform can serve, in order. They take the
// authored places of the first children, so a hidden button leaves no gap; the others are hidden.
std::vector<RectTransform*> ColumnButtons(GameObject* root, const std::vector<GameObject*>& unavailable)
{
    std::vector<RectTransform*> buttons;
    if (root == nullptr)
    {
        return buttons;
    }
    std::vector<Vector2> places;
    for (Transform* child : root->GetTransform().Children())
    {
        GameObject& object = child->GetGameObject();
        RectTransform* rect = object.GetComponent<RectTransform>();
        // A child without a RectTransform has no place in the column; it is neither moved nor
        // hidden.
        if (rect == nullptr)
        {
            continue;
        }
        // Recorded before the availability test, so a hidden button's place is free for the next
        // one.
        places.push_back(rect->AnchoredPosition());
        // The list may hold null for a button that is not set; that matches no child.
        if (std::find(unavailable.begin(), unavailable.end(), &object) != unavailable.end())
        {
            object.SetActive(false);
            continue;
        }
        buttons.push_back(rect);
    }
    // Every button also added a place, so the index stays in range. With children A, B and C at
    // heights 0, -50 and -100 and B unavailable, the buttons are A and C, and C moves to -50.
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        buttons[i]->SetAnchoredPosition(places[i]);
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
    d.Field("m_playButton", &VideoButtons::m_playButton);
    d.Field("m_stopButton", &VideoButtons::m_stopButton);
    d.Field("m_recordButton", &VideoButtons::m_recordButton);
}

void VideoButtons::Start()
{
    GameController* controller = GameController::Instance();
    m_broadcast = controller != nullptr ? controller->GetBroadcastController() : nullptr;
    m_recording = controller != nullptr ? controller->GetRecordingController() : nullptr;
    // Has to run before the first layout: ColumnButtons moves buttons and the columns fold, and
    // each later layout starts from these places.
    for (GameObject* root : {m_broadcastingRoot.Get(), m_notBroadcastingRoot.Get()})
    {
        for (Transform* child : root != nullptr ? root->GetTransform().Children() : std::vector<Transform*>())
        {
            if (RectTransform* rect = child->GetGameObject().GetComponent<RectTransform>())
            {
                m_authoredPlaces.emplace_back(rect, rect->AnchoredPosition());
            }
        }
    }
    if (BroadcastController* broadcast = m_broadcast.Get())
    {
        m_startedConnection = broadcast->OnStarted().Subscribe([this] { HandleOnStarted(); });
        m_stoppedConnection = broadcast->OnStopped().Subscribe([this] { HandleOnStopped(); });
        m_errorConnection =
            broadcast->OnBroadcastError().Subscribe([this](const Result&) { HandleOnError(); });
    }
    BindClicks();
    // Set before the call below, which returns early without it.
    m_started = true;
    RefreshAvailability();
}

// Shows or hides the whole object, then lays the columns out again if the offer has changed. It
// can be called repeatedly; a call before Start does nothing, since the places are not known yet.
void VideoButtons::RefreshAvailability()
{
    if (!m_started)
    {
        return; // the first frame will
    }
    const BroadcastController* broadcast = m_broadcast.Get();
    const bool canBroadcast = broadcast != nullptr && broadcast->Available();
    const bool canRecord = RecordingAvailable();
    GetGameObject().SetActive(canBroadcast || canRecord);
    // An unchanged offer keeps the present columns, so an open one is not disturbed. With nothing
    // on offer, the old columns and flags are kept too: going from broadcast only to nothing and
    // back to broadcast only needs no new layout.
    if ((!canBroadcast && !canRecord) ||
        (m_notBroadcastingButtonsAnimation && canBroadcast == m_offersBroadcast &&
         canRecord == m_offersRecording))
    {
        return;
    }
    m_offersBroadcast = canBroadcast;
    m_offersRecording = canRecord;
    // The columns are laid out again from the authored places.
    m_broadcastingButtonsAnimation.reset();
    m_notBroadcastingButtonsAnimation.reset();
    // Undoes the last layout: buttons it hid are switched on again and moved ones go back.
    // Otherwise ColumnButtons would take the shifted places for the authored ones.
    for (const auto& [button, place] : m_authoredPlaces)
    {
        if (RectTransform* rect = button.Get())
        {
            rect->SetAnchoredPosition(place);
            rect->GetGameObject().SetActive(true);
        }
    }
    std::vector<GameObject*> unavailable;
    if (!canBroadcast)
    {
        unavailable.push_back(ObjectOf(m_playButton.Get()));
    }
    if (!canRecord)
    {
        unavailable.push_back(ObjectOf(m_recordButton.Get()));
    }
    if (GameObject* broadcastingRoot = m_broadcastingRoot.Get())
    {
        broadcastingRoot->SetActive(canBroadcast);
    }
    // Where the pause/resume button shows, before the columns fold up.
    if (VideoPauseResumeButton* pauseResume = m_pauseResumeButton.Get())
    {
        if (const RectTransform* rect = pauseResume->GetGameObject().GetComponent<RectTransform>())
        {
            // Kept for OnPlayButtonPressed, which runs when this button may be folded away. It is
            // measured after the places are restored and before the new columns exist.
            m_pauseResumeButtonRect = rect->WorldRect();
        }
    }
    // Without broadcasting, the null root gives a column with no buttons. Both pointers are set
    // from here on, so the test at the top can use one of them to tell that a layout exists.
    m_broadcastingButtonsAnimation = std::make_unique<VideoButtonsAnimation>(
        ColumnButtons(canBroadcast ? m_broadcastingRoot.Get() : nullptr, {}), m_direction);
    m_notBroadcastingButtonsAnimation = std::make_unique<VideoButtonsAnimation>(
        ColumnButtons(m_notBroadcastingRoot.Get(), unavailable), m_direction);
    Refresh();
}

void VideoButtons::BindClicks()
{
    Bind(m_mainButton.Get(), &VideoButtons::OnMainButtonPressed);
    Bind(m_playButton.Get(), &VideoButtons::OnPlayButtonPressed);
    Bind(m_pauseResumeButton.Get(), &VideoButtons::OnPauseResumeButtonPressed);
    Bind(m_stopButton.Get(), &VideoButtons::OnStopButtonPressed);
    Bind(m_micButton.Get(), &VideoButtons::OnMicButtonPressed);
    Bind(m_frontCamButton.Get(), &VideoButtons::OnFrontCamButtonPressed);
    Bind(m_recordButton.Get(), &VideoButtons::OnRecordButtonPressed);
}

// The click of the Button on the same object as `button`.
void VideoButtons::Bind(Component* button, void (VideoButtons::*pressed)())
{
    GameObject* object = ObjectOf(button);
    Button* clickable = object != nullptr ? object->GetComponent<Button>() : nullptr;
    if (clickable != nullptr)
    {
        // The connection is kept in m_clicks, because the handler captures `this` and must not
        // outlive the component.
        m_clicks.emplace_back(clickable->OnClick().Subscribe([this, pressed] { (this->*pressed)(); }));
    }
}

// The recording wish can change elsewhere: RecordingIndicator's stop button switches it off, for
// example. Comparing with the state last shown repaints the buttons only on a change.
void VideoButtons::Update()
{
    if (RecordingActive() != m_shownRecordingActive)
    {
        Refresh();
    }
}

// Decides which buttons the layout offers. RecordingActive below also needs the player's wish and
// affects only how buttons look.
bool VideoButtons::RecordingAvailable() const
{
    const RecordingController* recording = m_recording.Get();
    return recording != nullptr && recording->RecordingIsAvailableOnPlatform();
}

bool VideoButtons::RecordingActive() const
{
    const RecordingController* recording = m_recording.Get();
    return recording != nullptr && recording->RecordingActive();
}

void VideoButtons::OnDestroy()
{
    m_broadcastingButtonsAnimation.reset();
    m_notBroadcastingButtonsAnimation.reset();
}

// Chosen by the live broadcast state, so the main button and Close act on the column in use. A
// missing controller counts as not broadcasting. Null until the first layout, so callers test the
// result.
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
        // Passes the pause/resume button's rectangle from the last layout, not its present one,
        // which folding may have changed.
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
        // Reads the state back from the controller, so a pause or resume that did not take effect
        // is not shown as if it had.
        button->SetState(broadcast->Paused());
    }
}

void VideoButtons::OnStopButtonPressed()
{
    if (BroadcastController* broadcast = m_broadcast.Get())
    {
        // The buttons are not touched here; HandleOnStopped updates them when the controller
        // reports the end.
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

void VideoButtons::OnRecordButtonPressed()
{
    RecordingController* recording = m_recording.Get();
    if (recording == nullptr)
    {
        return;
    }
    // Changes nothing where the platform cannot record.
    recording->ToggleRecordingActive();
    // Disarming ends the clip in progress, while arming waits for the next start. ClipRecording is
    // false for a whole-run recording, so that one goes on.
    if (!recording->RecordingActive() && recording->ClipRecording())
    {
        recording->StopRecording();
    }
    Refresh();
}

void VideoButtons::HandleOnStarted()
{
    // Names the column directly: once the controller reports a broadcast, CurrentColumn gives the
    // other one, and this column would stay open.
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

// An error may come before or during a broadcast, so both columns are folded, whichever was open.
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
    // Stored first, so that Update sees no difference and does not refresh again next frame.
    m_shownRecordingActive = RecordingActive();
    if (VideoFeatureToggleButton* record = m_recordButton.Get())
    {
        record->SetState(m_shownRecordingActive);
    }
    const BroadcastController* broadcast = m_broadcast.Get();
    const bool broadcasting = broadcast != nullptr && broadcast->Broadcasting();
    if (VideoCameraButton* main = m_mainButton.Get())
    {
        // Lit as soon as recording is armed, even with no clip running; RecordingIndicator, by
        // contrast, follows the clip itself.
        main->SetState(broadcasting || m_shownRecordingActive);
    }
    // Comes after the record and main buttons, which must show the recording state even without a
    // broadcast controller.
    if (broadcast == nullptr)
    {
        return;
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
