#pragma once

#include "game/Singleton.h"
#include "platform/core/Event.h"
#include "platform/services/BroadcastPlatform.h"
#include "services/Result.h"

namespace tw
{

// The game's door to the installed broadcasting layer (BroadcastPlatform::Current()), created on
// first access like every Singleton. Commands and queries go straight through. Once per frame
// (Update) it collects the layer's reports and raises the matching static event with a Result
// that carries an Error on failure. On a platform without broadcasting every query is false,
// every command does nothing and no event is ever raised.
class BroadcastSystem : public Singleton<BroadcastSystem>
{
public:
    static EventSink<void(const Result&)> OnBroadcastSetup() { return s_onBroadcastSetup; }
    static EventSink<void(const Result&)> OnBroadcastStart() { return s_onBroadcastStart; }
    static EventSink<void(const Result&)> OnBroadcastStop() { return s_onBroadcastStop; }
    static EventSink<void(const Result&)> OnBroadcastError() { return s_onBroadcastError; }

    // Places the platform's play button (screen pixels); answered through OnBroadcastSetup.
    void Setup(float x, float y, float width, float height);
    // Answered through OnBroadcastStart / OnBroadcastStop.
    void StartBroadcasting();
    void StopBroadcasting();
    void PauseBroadcasting();
    void ResumeBroadcasting();
    void EnableFrontCam(float x, float y, float width, float height);
    void DisableFrontCam();
    void EnableMic();
    void DisableMic();

    bool IsAvailable() const;
    bool IsPaused() const;
    bool IsBroadcasting() const;
    bool IsMicEnabled() const;
    bool IsFrontCamEnabled() const;

    void Update() override;

private:
    inline static Event<void(const Result&)> s_onBroadcastSetup;
    inline static Event<void(const Result&)> s_onBroadcastStart;
    inline static Event<void(const Result&)> s_onBroadcastStop;
    inline static Event<void(const Result&)> s_onBroadcastError;

    BroadcastPlatform::Notification m_notification; // reused, so polling allocates nothing
};

} // namespace tw
