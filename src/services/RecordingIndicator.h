#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace tw
{

template <typename T> class TypeDescriptor;
class Button;
class GameObject;
class RecordingController;
class VideoCameraButton;

// The HUD's sign that play is being recorded: while a clip the game started records, m_content
// shows with its camera button on (the reels turn). Pressing m_stopButton ends the clip and
// switches recording off, so the next start records nothing until the player arms it again. A
// whole-run recording (--record-video) shows nothing here.
class RecordingIndicator : public Component
{
public:
    void Start() override;
    // Follows the recording controller; allocates nothing.
    void Update() override;

    void OnStopPressed();
    bool Shown() const { return m_shown; }

    static void Describe(TypeDescriptor<RecordingIndicator>& d);

private:
    void Show(bool shown);

    Ref<GameObject> m_content;
    Ref<VideoCameraButton> m_cameraButton;
    Ref<Button> m_stopButton;
    Ref<RecordingController> m_recording;
    ScopedConnection m_stopClick;
    bool m_shown = false;
};

} // namespace tw
