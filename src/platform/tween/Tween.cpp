/*
 * Implements the handle side of tweens: the state lives in a slot of the TweenService, and each
 * call looks that slot up again from the handle. Queries and settings then read or write the slot
 * directly, while sequence contents and position changes are passed to the service. Methods that
 * move, complete or kill a tween hold a DispatchScope until they return. Where MoveTo returns
 * false, they return at once without touching the slot again.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Log.h"
#include "platform/tween/TweenService.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tw
{

bool Tween::IsActive() const
{
    return m_service != nullptr && m_service->Resolve(*this) != nullptr;
}

bool Tween::IsSequence() const
{
    const auto* slot = m_service != nullptr ? m_service->Resolve(*this) : nullptr;
    return slot != nullptr && slot->isSequence;
}

bool Tween::IsPlaying() const
{
    const auto* slot = m_service != nullptr ? m_service->Resolve(*this) : nullptr;
    return slot != nullptr && slot->playing;
}

bool Tween::IsComplete() const
{
    // A tween that auto-killed on completion reads false here, because its handle no longer
    // resolves.
    const auto* slot = m_service != nullptr ? m_service->Resolve(*this) : nullptr;
    return slot != nullptr && slot->complete;
}

bool Tween::IsBackwards() const
{
    const auto* slot = m_service != nullptr ? m_service->Resolve(*this) : nullptr;
    return slot != nullptr && slot->backwards;
}

float Tween::Elapsed(bool includeLoops) const
{
    const auto* slot = m_service != nullptr ? m_service->Resolve(*this) : nullptr;
    if (slot == nullptr)
    {
        return 0.0f;
    }
    // A zero duration has no passes to separate, and this return also keeps it away from the
    // division below.
    if (includeLoops || slot->duration <= 0.0f)
    {
        return static_cast<float>(slot->position);
    }
    const double duration = slot->duration;
    // At the very end the last pass is used instead of the next one, so a finished tween reads a
    // full pass and not 0. With duration 2 and 3 loops, position 5 is in pass 2 and gives 1;
    // position 6 would floor to pass 3 and give 0, but pass 2 gives 2.
    const double pass = slot->loops >= 0 && slot->position >= duration * slot->loops
                            ? slot->loops - 1
                            : std::floor(slot->position / duration);
    return static_cast<float>(slot->position - pass * duration);
}

float Tween::Duration(bool includeLoops) const
{
    const auto* slot = m_service != nullptr ? m_service->Resolve(*this) : nullptr;
    if (slot == nullptr)
    {
        return 0.0f;
    }
    return includeLoops ? static_cast<float>(TweenService::Total(*slot)) : slot->duration;
}

int Tween::CompletedLoops() const
{
    const auto* slot = m_service != nullptr ? m_service->Resolve(*this) : nullptr;
    if (slot == nullptr)
    {
        return 0;
    }
    if (slot->duration <= 0.0f)
    {
        // With no duration the position cannot tell passes apart, so a completed tween counts as
        // one loop whatever its loop setting.
        return slot->complete ? 1 : 0;
    }
    const double duration = slot->duration;
    // Caps the count at the loop setting. Endless tweens, with loops at -1, skip this and count by
    // division alone.
    if (slot->loops >= 0 && slot->position >= duration * slot->loops)
    {
        return slot->loops;
    }
    return static_cast<int>(std::floor(slot->position / duration));
}

float Tween::Delay() const
{
    const auto* slot = m_service != nullptr ? m_service->Resolve(*this) : nullptr;
    return slot != nullptr ? slot->delay : 0.0f;
}

int Tween::Loops() const
{
    const auto* slot = m_service != nullptr ? m_service->Resolve(*this) : nullptr;
    return slot != nullptr ? slot->loops : 0;
}

Tween& Tween::SetEase(Ease ease)
{
    if (auto* slot = m_service != nullptr ? m_service->Resolve(*this) : nullptr)
    {
        // NumEases and anything above it is stored as Linear.
        slot->ease = ease < Ease::NumEases ? ease : Ease::Linear;
    }
    return *this;
}

Tween& Tween::SetEase(std::string_view easeName)
{
    Ease ease = Ease::Linear;
    if (!Easing::TryParse(easeName, ease))
    {
        Log::Error(Concat("Tween: unknown ease \"", easeName, "\""));
        return *this;
    }
    return SetEase(ease);
}

Tween& Tween::SetDelay(float seconds)
{
    // Uses ResolveControllable where SetEase uses Resolve: the delay changes a tween's span, which
    // a parent sequence has already laid out.
    if (auto* slot = m_service != nullptr ? m_service->ResolveControllable(*this, "SetDelay") : nullptr)
    {
        // Negative input becomes 0, and so does NaN, since std::max returns its first argument
        // when the comparison is false.
        slot->delay = std::max(0.0f, seconds);
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType loopType)
{
    if (auto* slot = m_service != nullptr ? m_service->ResolveControllable(*this, "SetLoops") : nullptr)
    {
        // Any negative count is stored as -1, the endless marker the other methods test for, and 0
        // becomes 1: -5 gives -1, 0 gives 1.
        slot->loops = loops < 0 ? -1 : std::max(1, loops);
        slot->loopType = loopType < LoopType::NumLoopTypes ? loopType : LoopType::Restart;
    }
    return *this;
}

Tween& Tween::SetUpdate(UpdateType updateType)
{
    if (auto* slot = m_service != nullptr ? m_service->Resolve(*this) : nullptr)
    {
        slot->updateType = updateType < UpdateType::NumUpdateTypes ? updateType : UpdateType::Normal;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative)
{
    if (auto* slot = m_service != nullptr ? m_service->Resolve(*this) : nullptr)
    {
        slot->relative = relative;
        // Once started, a tween's end value has been worked out under the old setting, so it is
        // computed again. A sequence has no end value of its own.
        if (slot->started && !slot->isSequence)
        {
            TweenService::ComputeEnd(*slot);
        }
    }
    return *this;
}

Tween& Tween::SetTarget(const void* target)
{
    if (auto* slot = m_service != nullptr ? m_service->Resolve(*this) : nullptr)
    {
        // Only the address is stored; it is not dereferenced here.
        slot->target = target;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill)
{
    if (auto* slot = m_service != nullptr ? m_service->Resolve(*this) : nullptr)
    {
        slot->autoKill = autoKill;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback)
{
    if (auto* slot = m_service != nullptr ? m_service->Resolve(*this) : nullptr)
    {
        // A slot holds one callback of each kind, so a second call replaces the first. The other
        // three setters work the same way.
        slot->onComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback)
{
    if (auto* slot = m_service != nullptr ? m_service->Resolve(*this) : nullptr)
    {
        slot->onUpdate = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback)
{
    if (auto* slot = m_service != nullptr ? m_service->Resolve(*this) : nullptr)
    {
        slot->onStepComplete = std::move(callback);
    }
    return *this;
}

Tween& Tween::OnRewind(std::function<void()> callback)
{
    if (auto* slot = m_service != nullptr ? m_service->Resolve(*this) : nullptr)
    {
        slot->onRewind = std::move(callback);
    }
    return *this;
}

Tween& Tween::Append(Tween tween)
{
    if (m_service != nullptr)
    {
        // The current duration is the end of the sequence, so the child starts there.
        const auto* slot = m_service->Resolve(*this);
        m_service->AddChild(*this, slot != nullptr ? slot->duration : 0.0, tween, "Append");
    }
    return *this;
}

Tween& Tween::Join(Tween tween)
{
    if (m_service != nullptr)
    {
        // Starts the child where the last addition started, which is not necessarily the end of
        // the sequence.
        const auto* slot = m_service->Resolve(*this);
        m_service->AddChild(*this, slot != nullptr ? slot->lastInsertTime : 0.0, tween, "Join");
    }
    return *this;
}

Tween& Tween::Insert(float atTime, Tween tween)
{
    if (m_service != nullptr)
    {
        m_service->AddChild(*this, atTime, tween, "Insert");
    }
    return *this;
}

Tween& Tween::AppendInterval(float seconds)
{
    if (auto* slot = m_service != nullptr ? m_service->ResolveOpenSequence(*this, "AppendInterval") : nullptr)
    {
        // The interval counts as the last thing added. In a 3 second sequence, AppendInterval(2)
        // sets this to 3 and the duration to 5, so a following Join starts at 3 and a following
        // Append at 5.
        slot->lastInsertTime = slot->duration;
        slot->duration += std::max(0.0f, seconds);
    }
    return *this;
}

Tween& Tween::PrependInterval(float seconds)
{
    if (auto* slot =
            m_service != nullptr ? m_service->ResolveOpenSequence(*this, "PrependInterval") : nullptr)
    {
        const float shift = std::max(0.0f, seconds);
        // Children at 0 and 2 in a 3 second sequence move to 1 and 3 for a 1 second interval, and
        // the duration becomes 4. The last insert time goes to 0, so a following Join runs
        // alongside the new interval.
        for (auto& child : slot->children)
        {
            child.start += shift;
        }
        slot->duration += shift;
        slot->lastInsertTime = 0.0;
    }
    return *this;
}

Tween& Tween::AppendCallback(std::function<void()> callback)
{
    if (m_service != nullptr)
    {
        const auto* slot = m_service->Resolve(*this);
        m_service->AddCallback(*this, slot != nullptr ? slot->duration : 0.0, std::move(callback),
                               "AppendCallback");
    }
    return *this;
}

Tween& Tween::InsertCallback(float atTime, std::function<void()> callback)
{
    if (m_service != nullptr)
    {
        m_service->AddCallback(*this, atTime, std::move(callback), "InsertCallback");
    }
    return *this;
}

Tween& Tween::Play()
{
    if (auto* slot = m_service != nullptr ? m_service->ResolveControllable(*this, "Play") : nullptr)
    {
        // A tween already at the end it is heading for stays paused: backwards at position 0, or
        // forwards when complete.
        slot->playing = slot->backwards ? slot->position > 0.0 : !slot->complete;
    }
    return *this;
}

Tween& Tween::Pause()
{
    if (auto* slot = m_service != nullptr ? m_service->ResolveControllable(*this, "Pause") : nullptr)
    {
        slot->playing = false;
    }
    return *this;
}

Tween& Tween::PlayForward()
{
    if (auto* slot = m_service != nullptr ? m_service->ResolveControllable(*this, "PlayForward") : nullptr)
    {
        slot->backwards = false;
        slot->playing = !slot->complete;
    }
    return *this;
}

Tween& Tween::PlayBackwards()
{
    if (auto* slot = m_service != nullptr ? m_service->ResolveControllable(*this, "PlayBackwards") : nullptr)
    {
        slot->backwards = true;
        slot->playing = slot->position > 0.0;
    }
    return *this;
}

Tween& Tween::Flip()
{
    if (auto* slot = m_service != nullptr ? m_service->ResolveControllable(*this, "Flip") : nullptr)
    {
        slot->backwards = !slot->backwards;
    }
    return *this;
}

Tween& Tween::Restart(bool includeDelay)
{
    auto* slot = m_service != nullptr ? m_service->ResolveControllable(*this, "Restart") : nullptr;
    if (slot == nullptr)
    {
        return *this;
    }
    TweenService::DispatchScope scope(*m_service);
    // A tween that has not started has applied no values, so there is nothing to move back.
    if (slot->started && !m_service->MoveTo(m_index, 0.0, false, {m_index, m_generation}))
    {
        return *this;
    }
    // Set here as well, because MoveTo is skipped for a tween that has not started.
    slot->position = 0.0;
    slot->complete = false;
    slot->backwards = false;
    // Setting the elapsed delay to the full delay marks it as already waited out, so the tween
    // advances at once.
    slot->delayElapsed = includeDelay ? 0.0 : slot->delay;
    slot->playing = true;
    return *this;
}

Tween& Tween::Rewind(bool includeDelay)
{
    auto* slot = m_service != nullptr ? m_service->ResolveControllable(*this, "Rewind") : nullptr;
    if (slot == nullptr)
    {
        return *this;
    }
    TweenService::DispatchScope scope(*m_service);
    const TweenService::Root root{m_index, m_generation};
    // Remembered before the move, because the position is 0 afterwards and could not show whether
    // the tween had left the start.
    const double from = slot->position;
    if (slot->started && !m_service->MoveTo(m_index, 0.0, false, root))
    {
        return *this;
    }
    slot->position = 0.0;
    slot->complete = false;
    slot->playing = false;
    // Without `includeDelay` the elapsed delay stays as it was, whereas Restart marks it as used
    // up.
    if (includeDelay)
    {
        slot->delayElapsed = 0.0;
    }
    if (from > 0.0)
    {
        // Runs last, so the callback sees the tween already rewound and paused and may control it,
        // with no later write here undoing that.
        m_service->Fire(slot->onRewind, root);
    }
    return *this;
}

Tween& Tween::Goto(float time, bool andPlay)
{
    auto* slot = m_service != nullptr ? m_service->ResolveControllable(*this, "Goto") : nullptr;
    if (slot == nullptr)
    {
        return *this;
    }
    TweenService::DispatchScope scope(*m_service);
    // Times beyond the end stop at the total: with duration 2 and 3 loops, 10 becomes 6. NaN and
    // both infinities go to the start, so an infinite time does not mean the end.
    const double position =
        std::isfinite(time) ? std::clamp(static_cast<double>(time), 0.0, TweenService::Total(*slot)) : 0.0;
    // The time given counts from the end of the delay, so the delay is treated as over.
    slot->delayElapsed = slot->delay;
    if (!m_service->MoveTo(m_index, position, false, {m_index, m_generation}))
    {
        return *this;
    }
    // Tested after the move, so `complete` belongs to the new position. Jumping to the end while
    // heading forwards leaves the tween paused even with `andPlay`.
    slot->playing = andPlay && (slot->backwards ? position > 0.0 : !slot->complete);
    return *this;
}

void Tween::Complete(bool withCallbacks)
{
    if (m_service != nullptr && m_service->ResolveControllable(*this, "Complete") != nullptr)
    {
        TweenService::DispatchScope scope(*m_service);
        m_service->CompleteSlot(m_index, withCallbacks);
    }
}

void Tween::Kill(bool complete)
{
    if (m_service != nullptr && m_service->ResolveControllable(*this, "Kill") != nullptr)
    {
        TweenService::DispatchScope scope(*m_service);
        if (complete)
        {
            // Completion goes before the kill, so its callbacks run while the tween still holds
            // its slot.
            m_service->CompleteSlot(m_index, true);
        }
        m_service->KillSlot(m_index);
    }
}

} // namespace tw
