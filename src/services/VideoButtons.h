#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "services/VideoButtonsAnimation.h"

#include <memory>
#include <utility>
#include <vector>

namespace tw
{

template <typename T> class TypeDescriptor;
class BroadcastController;
class Button;
class CanvasScaler;
class GameObject;
class RecordingController;
class VideoCameraButton;
class VideoFeatureToggleButton;
class VideoPauseResumeButton;
class RectTransform;

// The video panel of the level-intro screen: the camera button opens a column of controls over
// the game controller's BroadcastController and RecordingController. While not broadcasting the
// column holds the record button (where the platform can record) and the broadcast's play button
// (where it can broadcast); while broadcasting, pause/resume, stop, microphone and front camera.
// The buttons of the two columns are the children of m_notBroadcastingRoot and m_broadcastingRoot;
// a button the platform cannot serve stays hidden and the others close up in its place.
//
// The record button arms recording (RecordingController::RecordingActive): the level's start then
// records a clip of the attempt. Switching it off ends a clip that is running. The camera button
// shows itself on (its reels turn) while broadcasting or while recording is armed.
//
// On its first frame, and whenever the level intro is shown (RefreshAvailability), the panel hides
// itself when the platform offers neither broadcasting nor recording; otherwise it shows, follows
// the broadcast's start, stop and error events and the recording switch, and shows their state.
// (The desktop recorder becomes available a moment after the start, once FFmpeg has loaded.)
class VideoButtons : public Component
{
public:
    static constexpr float ANIMATION_TIME = 0.25f;

    void Start() override;
    // Follows the recording switch when something else (a key, the HUD) flips it.
    void Update() override;
    void OnDestroy() override;

    // Shows or hides the panel for what the platform offers now, laying the columns out again
    // when that changed. Does nothing before the first frame, which does it.
    void RefreshAvailability();
    // Moves the current column out (the level intro calls it before AR setup).
    void Close();
    void OnMainButtonPressed();
    void OnPlayButtonPressed();
    void OnPauseResumeButtonPressed();
    void OnStopButtonPressed();
    void OnMicButtonPressed();
    void OnFrontCamButtonPressed();
    // Arms or disarms recording; disarming ends a running clip.
    void OnRecordButtonPressed();

    // The column shown while broadcasting, and the other (null before the first frame).
    VideoButtonsAnimation* BroadcastingButtons() const { return m_broadcastingButtonsAnimation.get(); }
    VideoButtonsAnimation* NotBroadcastingButtons() const { return m_notBroadcastingButtonsAnimation.get(); }

    static void Describe(TypeDescriptor<VideoButtons>& d);

private:
    void BindClicks();
    void Bind(Component* button, void (VideoButtons::*pressed)());
    bool RecordingAvailable() const;
    bool RecordingActive() const;
    VideoButtonsAnimation* CurrentColumn() const;
    void HandleOnStarted();
    void HandleOnStopped();
    void HandleOnError();
    void Refresh();

    VideoButtonsAnimation::DIRECTION m_direction = VideoButtonsAnimation::DIRECTION::DOWN;
    Ref<GameObject> m_broadcastingRoot;
    Ref<GameObject> m_notBroadcastingRoot;
    Ref<VideoCameraButton> m_mainButton;
    Ref<VideoFeatureToggleButton> m_micButton;
    Ref<VideoFeatureToggleButton> m_frontCamButton;
    Ref<VideoPauseResumeButton> m_pauseResumeButton;
    Ref<CanvasScaler> m_canvasScaler;
    Ref<Button> m_playButton;
    Ref<Button> m_stopButton;
    Ref<VideoFeatureToggleButton> m_recordButton;
    Ref<BroadcastController> m_broadcast;
    Ref<RecordingController> m_recording;
    std::unique_ptr<VideoButtonsAnimation> m_broadcastingButtonsAnimation;
    std::unique_ptr<VideoButtonsAnimation> m_notBroadcastingButtonsAnimation;
    Rect m_pauseResumeButtonRect;
    ScopedConnection m_startedConnection;
    ScopedConnection m_stoppedConnection;
    ScopedConnection m_errorConnection;
    std::vector<ScopedConnection> m_clicks;
    std::vector<std::pair<Ref<RectTransform>, Vector2>> m_authoredPlaces; // the columns' buttons
    bool m_started = false;
    bool m_offersBroadcast = false;
    bool m_offersRecording = false;
    bool m_shownRecordingActive = false;
};

} // namespace tw
