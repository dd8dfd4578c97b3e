/*
 * Asks the recording controller for its state each frame and touches the HUD objects only when the
 * answer differs from m_shown. The stop button changes the controller first and then goes through
 * the same comparison, so the display has one source of truth.
 */
#include "services/RecordingIndicator.h"

#include "game/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "services/RecordingController.h"
#include "services/VideoCameraButton.h"

namespace tw
{

void RecordingIndicator::Describe(TypeDescriptor<RecordingIndicator>& d)
{
    d.Field("m_content", &RecordingIndicator::m_content);
    d.Field("m_cameraButton", &RecordingIndicator::m_cameraButton);
    d.Field("m_stopButton", &RecordingIndicator::m_stopButton);
}

void RecordingIndicator::Start()
{
    // Without a controller m_recording stays null, which Update reads as not recording.
    GameController* controller = GameController::Instance();
    m_recording = controller != nullptr ? controller->GetRecordingController() : nullptr;
    if (Button* stop = m_stopButton.Get())
    {
        m_stopClick = stop->OnClick().Subscribe([this] { OnStopPressed(); });
    }
    m_shown = true; // so that Show(false) hides what the layout left visible
    Show(false);
    // Shows a clip that is already running without waiting a frame.
    Update();
}

void RecordingIndicator::Update()
{
    const RecordingController* recording = m_recording.Get();
    const bool recordingClip = recording != nullptr && recording->ClipRecording();
    if (recordingClip != m_shown)
    {
        Show(recordingClip);
    }
}

void RecordingIndicator::OnStopPressed()
{
    if (RecordingController* recording = m_recording.Get())
    {
        recording->SetRecordingActive(false);
        recording->StopRecording();
    }
    // StopRecording has cleared the controller's own-clip flag, so ClipRecording is already false
    // and the sign goes within this call.
    Update();
}

void RecordingIndicator::Show(bool shown)
{
    m_shown = shown;
    if (GameObject* content = m_content.Get())
    {
        content->SetActive(shown);
    }
    if (VideoCameraButton* camera = m_cameraButton.Get())
    {
        camera->SetState(shown);
    }
}

} // namespace tw
