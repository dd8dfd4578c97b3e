#pragma once

#include "platform/tween/Easing.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace tw
{

class TweenService;

// How the passes of a looping tween follow each other.
enum class LoopType
{
    Restart,     // every pass runs from the start value to the end value
    Yoyo,        // passes alternate forwards and backwards
    Incremental, // every pass starts where the last one ended and adds the same change again
    NumLoopTypes
};

// Which clock advances a tween.
enum class UpdateType
{
    Normal, // scaled game time: stands still at time scale 0
    Real,   // unscaled real time: runs while the game is paused
    Fixed,  // the physics step: advanced by TweenService::FixedUpdate
    NumUpdateTypes
};

// A handle to one tween or sequence of a TweenService. Handles are cheap to copy; every copy
// refers to the same tween. A generation check makes a handle read as dead (IsActive() false)
// once its tween has been killed, has completed with auto-kill on, or was never assigned, and
// every call on a dead handle does nothing and returns neutral values. A default-constructed
// handle is dead. A handle must not outlive its service.
//
// Settings (Set..., On..., and a sequence's Append/Join/Insert) belong before the tween first
// advances; sequences refuse new contents once they have started. A tween that has been added
// to a sequence is driven by that sequence: its own controls and span-changing settings are
// refused with an error, and it dies with the sequence.
//
// Tweens play as soon as they are created. Values are read through the getter when the tween
// first advances past its delay, so a tween started behind another on the same property picks
// up where the first one left it.
class Tween
{
public:
    Tween() = default;

    bool IsActive() const;
    bool IsSequence() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    // Time since the delay ended, with every finished pass when `includeLoops`, else within the
    // current pass. Seconds.
    float Elapsed(bool includeLoops = true) const;
    // One pass, or every pass when `includeLoops` (infinite for endless loops). Excludes delay.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    float Delay() const;
    int Loops() const;

    Tween& SetEase(Ease ease);
    // Unknown names log an error and keep the current ease.
    Tween& SetEase(std::string_view easeName);
    Tween& SetDelay(float seconds);
    // `loops` passes (at least 1), or -1 for endless. A sequence treats Incremental as Restart.
    Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    // Inside a sequence the sequence's update type decides.
    Tween& SetUpdate(UpdateType updateType);
    // The end value is taken as an offset from the start value (for rotations: a rotation applied
    // after the start rotation).
    Tween& SetRelative(bool relative = true);
    // Any address that identifies the owner, for TweenService::KillTarget.
    Tween& SetTarget(const void* target);
    // With auto-kill (the default) a tween dies when it completes; without, it stays paused at its
    // end for Restart, PlayBackwards or Goto.
    Tween& SetAutoKill(bool autoKill);

    // Callbacks run on the main thread from inside Update, FixedUpdate or the control call that
    // caused them. They may create, kill and control tweens, including this one.
    Tween& OnComplete(std::function<void()> callback);     // reached the end playing forwards
    Tween& OnUpdate(std::function<void()> callback);       // after every advance that applied values
    Tween& OnStepComplete(std::function<void()> callback); // each pass boundary crossed
    Tween& OnRewind(std::function<void()> callback); // back at the start, by Rewind or playing backwards

    // Sequence contents. `tween` must be a fresh tween (not yet advanced, not endless, not in
    // another sequence); each call logs an error and changes nothing otherwise. Callbacks in a
    // sequence run when its time passes them forwards, once per pass.
    Tween& Append(Tween tween);               // after everything so far
    Tween& Join(Tween tween);                 // at the same time as the last thing added
    Tween& Insert(float atTime, Tween tween); // at `atTime` seconds into the sequence
    Tween& AppendInterval(float seconds);
    Tween& PrependInterval(float seconds); // shifts everything so far later
    Tween& AppendCallback(std::function<void()> callback);
    Tween& InsertCallback(float atTime, std::function<void()> callback);

    // Controls. Play resumes in the current direction; PlayForward and PlayBackwards set the
    // direction and resume; Flip reverses the direction where the tween stands without changing
    // whether it plays; Restart plays forwards from the start (its delay again if
    // `includeDelay`); Rewind jumps to the start and pauses; Goto jumps to a time (seconds since
    // the delay, loops included) without callbacks.
    Tween& Play();
    Tween& Pause();
    Tween& PlayForward();
    Tween& PlayBackwards();
    Tween& Flip();
    Tween& Restart(bool includeDelay = true);
    Tween& Rewind(bool includeDelay = true);
    Tween& Goto(float time, bool andPlay = false);
    // Jumps to the end. With `withCallbacks` the update, step and completion callbacks run as if
    // the tween had played there. Does nothing for endless loops. Auto-kill applies.
    void Complete(bool withCallbacks);
    // Stops the tween for good. The completion callback does not run unless `complete`, which
    // first completes it with callbacks.
    void Kill(bool complete = false);

    bool operator==(const Tween&) const = default;

private:
    friend class TweenService;
    Tween(TweenService* service, std::uint32_t index, std::uint32_t generation)
        : m_service(service), m_index(index), m_generation(generation)
    {
    }

    TweenService* m_service = nullptr;
    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0;
};

} // namespace tw
