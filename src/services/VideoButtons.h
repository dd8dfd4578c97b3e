#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "services/VideoButtonsAnimation.h"

#include <memory>

namespace tw
{

template <typename T> class TypeDescriptor;
class BroadcastController;
class CanvasScaler;
class GameObject;
class VideoCameraButton;
class VideoFeatureToggleButton;
class VideoPauseResumeButton;

// The video panel of the level-intro screen: the camera button opens a column of broadcast
// controls (play while not broadcasting; pause/resume, stop, microphone and front camera while
// broadcasting), all over the game controller's BroadcastController. The buttons of the two
// columns are the children of m_notBroadcastingRoot and m_broadcastingRoot.
//
// On its first frame the panel hides itself when broadcasting is unavailable (the desktop
// default), and nothing shows it again; where it is available it stays, follows the controller's
// start, stop and error events and shows its state. The buttons' clicks call the On...Pressed
// methods.
class VideoButtons : public Component
{
public:
    static constexpr float ANIMATION_TIME = 0.25f;

    void Start() override;
    void OnDestroy() override;

    // Moves the current column out (the level intro calls it before AR setup).
    void Close();
    void OnMainButtonPressed();
    void OnPlayButtonPressed();
    void OnPauseResumeButtonPressed();
    void OnStopButtonPressed();
    void OnMicButtonPressed();
    void OnFrontCamButtonPressed();

    // The column shown while broadcasting, and the other (null before the first frame).
    VideoButtonsAnimation* BroadcastingButtons() const { return m_broadcastingButtonsAnimation.get(); }
    VideoButtonsAnimation* NotBroadcastingButtons() const { return m_notBroadcastingButtonsAnimation.get(); }

    static void Describe(TypeDescriptor<VideoButtons>& d);

private:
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
    Ref<BroadcastController> m_broadcast;
    std::unique_ptr<VideoButtonsAnimation> m_broadcastingButtonsAnimation;
    std::unique_ptr<VideoButtonsAnimation> m_notBroadcastingButtonsAnimation;
    Rect m_pauseResumeButtonRect;
    ScopedConnection m_startedConnection;
    ScopedConnection m_stoppedConnection;
    ScopedConnection m_errorConnection;
};

} // namespace tw
