#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <functional>
#include <string>

namespace tw
{

// The hook for recording play, over the installed recording layer (RecordingPlatform::Current()).
// Lives on the game controller's object for the whole run.
//
// The level-intro start and the result screens' restart pass their continuation through
// StartRecording. When recording is unavailable or switched off the continuation runs at once,
// in the same call, and nothing else happens: on a platform without recording that is always the
// case, RecordingActive reads false and toggling and viewing do nothing. When it is available and
// switched on, each start begins a new recording (ending the previous one) and the continuation
// runs once the platform has answered, successfully or not, so play always goes on. A recording
// is one attempt at a level: one started here ends when the level ends (Level::OnLevelEnd) or when
// the player leaves it for the menus (the level is reset and no countdown follows within the
// frame; a restart counts down at once and records on), and is kept for ViewRecording; a recording of the
// whole run, started on the platform itself, goes on through level ends and starts (a start then records
// nothing more and continues at once).
//
// The game controller offers the screens the two recorded starts: StartRecordingThen (the level
// intro's start passes the camera tween through it) and RestartLevelRecorded (the result screens'
// restart, once their fade is down).
class RecordingController : public Component
{
public:
    // The player wants play recorded and the platform can record.
    bool RecordingActive() const;
    // Stores the wish; it only takes effect on a platform that can record.
    void SetRecordingActive(bool active) { m_recordingActive = active; }
    // Flips the wish on a platform that can record; does nothing elsewhere.
    void ToggleRecordingActive();
    // Shows the last finished recording, where the platform has one.
    void ViewRecording();
    bool RecordingIsAvailableOnPlatform() const;

    // See above. `onRecordingStarted` may be empty.
    void StartRecording(std::function<void()> onRecordingStarted);
    // Ends a running recording, keeping it for ViewRecording.
    void StopRecording();
    // A recording this controller started is running (a whole-run recording is not one).
    bool ClipRecording() const;

    // Subscribes to the end, reset and countdown of every level.
    void Awake() override;
    // Collects the platform's answer to a start; ends the clip of an attempt the player left.
    void Update() override;

private:
    bool m_recordingActive = false;
    // Continuations waiting for the platform's answer (several starts may wait on one answer).
    std::function<void()> m_onRecordingStarted;
    bool m_startPending = false;
    std::string m_startErrorData;    // reused, so polling allocates nothing
    bool m_startedRecording = false; // the running clip is one this controller started
    bool m_attemptUnderWay = false;  // the running clip has seen its level's countdown
    bool m_attemptLeft = false;      // that level was reset since; stopped on the next frame
    ScopedConnection m_levelEndConnection;
    ScopedConnection m_levelResetConnection;
    ScopedConnection m_countdownConnection;
};

} // namespace tw
