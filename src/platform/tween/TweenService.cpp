// Design note. A tween's state is one position in time (seconds since its delay, every pass
// included, held as a double so endless loops keep their precision), and its value is a pure
// function of that position. An update only moves the position; a big frame time therefore lands
// exactly where it should, and every pass boundary and completion it crosses is still reported.
//
// A sequence is a timeline of children sorted by start time. Moving the sequence's time moves
// every child whose window it touches, in timeline order when time runs forwards and in reverse
// when it runs backwards, so that of several children driving one property the latest (or, going
// back, the earliest) wins, and a child that starts behind another reads the value the other left.
// Leftover time past one child's end is simply the next child's elapsed time; nothing is dropped.
//
// Callbacks may kill anything. A killed slot changes generation at once (handles read as dead)
// but is only released once the outermost dispatch ends, so a callback never runs out of freed
// storage; every dispatch re-checks its root tween after each callback and stops when it died.

#include "platform/tween/TweenService.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tw
{
namespace
{

// Stands for the length of an endless tween. Taking the smaller of this and a new position changes
// nothing, so Advance can clamp finite and endless tweens with the same expression.
constexpr double INFINITE_TIME = std::numeric_limits<double>::infinity();

// Apply uses the count to blend just the components a kind has. Quaternions take the slerp branch
// there and do not come through this function.
int ComponentCount(TweenValueKind kind)
{
    switch (kind)
    {
    case TweenValueKind::Float:
        return 1;
    case TweenValueKind::Vector2:
        return 2;
    case TweenValueKind::Vector3:
        return 3;
    case TweenValueKind::Quaternion:
    case TweenValueKind::Color:
    case TweenValueKind::NumKinds:
        return 4;
    }
    return 4;
}

} // namespace

TweenService::DispatchScope::~DispatchScope()
{
    // Scopes nest when a callback calls KillTarget inside Update. The inner scope takes the depth
    // from 2 to 1 and leaves the dead slots alone, because the outer loop is still walking
    // m_active and may hold references to those slots.
    if (--m_service.m_dispatchDepth == 0)
    {
        m_service.Flush();
    }
}

TweenService& TweenService::Instance()
{
    static TweenService s_instance;
    return s_instance;
}

TweenService::TweenService(int initialCapacity)
{
    // The body runs before the test, so a capacity of zero or less still leaves a pool with slots
    // in it.
    do
    {
        Grow();
    } while (Capacity() < initialCapacity);
}

TweenService::~TweenService() = default;

int TweenService::Capacity() const
{
    return static_cast<int>(m_slots.Size());
}

void TweenService::Grow()
{
    // Reserve hands back the index of the first new slot, so the loop below touches just the added
    // ones and leaves slots in use untouched.
    const std::uint32_t base = m_slots.Reserve(m_slots.Size() + 1);
    // Any slot may become a sequence; giving each room for a few children up front keeps
    // rebuilding sequences free of allocations.
    for (std::uint32_t i = base; i < m_slots.Size(); ++i)
    {
        m_slots.At(i).children.reserve(SEQUENCE_CHILDREN_RESERVED);
    }
    // A slot sits at most once in each of these lists: Flush removes it from m_active before
    // recycling it, and KillSlot ignores a slot that is already dying. Room for one entry per slot
    // therefore lets Allocate and KillSlot push without reallocating.
    m_active.reserve(m_slots.Size());
    m_dying.reserve(m_slots.Size());
}

std::uint32_t TweenService::Allocate()
{
    // Slots killed outside a dispatch wait in m_dying, so reclaiming them first can avoid growing
    // the pool. Inside a dispatch that is not allowed: callers further up still index m_active and
    // use the dying slots, so the pool grows instead.
    if (!m_slots.HasFree() && m_dispatchDepth == 0)
    {
        Flush();
    }
    if (!m_slots.HasFree())
    {
        Grow();
    }
    const std::uint32_t index = m_slots.Insert().index;
    Slot& slot = At(index);
    slot.state = SlotState::Alive;
    slot.ease = m_defaultEase;
    slot.updateType = m_defaultUpdateType;
    slot.playing = true;
    m_active.push_back(index);
    return index;
}

// Puts a slot back to its defaults for the next user. Ease and update type are left out because
// Allocate sets both. Resetting the callables destroys their captures, so whatever a getter,
// setter or callback captured lives until this point and not just until the kill.
void TweenService::Release(Slot& slot)
{
    slot.state = SlotState::Free;
    slot.isSequence = false;
    slot.nested = false;
    slot.started = false;
    slot.playing = false;
    slot.backwards = false;
    slot.complete = false;
    slot.relative = false;
    slot.autoKill = true;
    slot.hasFixedStart = false;
    slot.kind = TweenValueKind::Float;
    slot.loopType = LoopType::Restart;
    slot.loops = 1;
    slot.duration = 0.0f;
    slot.delay = 0.0f;
    slot.position = 0.0;
    slot.delayElapsed = 0.0;
    slot.sequenceTime = 0.0;
    slot.lastInsertTime = 0.0;
    slot.target = nullptr;
    slot.startValue = {};
    slot.endParam = {};
    slot.endValue = {};
    slot.getter.Reset();
    slot.setter.Reset();
    slot.onComplete = nullptr;
    slot.onUpdate = nullptr;
    slot.onStepComplete = nullptr;
    slot.onRewind = nullptr;
    // clear() keeps the capacity, so a reused sequence slot does not allocate again.
    slot.children.clear();
}

void TweenService::Flush()
{
    // Nearly every frame ends here: with nothing killed and nothing moved into a sequence,
    // m_active needs no pass over its entries.
    if (m_dying.empty() && !m_compact)
    {
        return;
    }
    // Entries have to leave m_active before their slots are recycled. Otherwise a reused slot
    // would be listed twice and advance twice per update. Nested tweens go as well, since their
    // sequence moves them from now on.
    std::erase_if(m_active,
                  [this](std::uint32_t index)
                  {
                      const Slot& slot = At(index);
                      return slot.state != SlotState::Alive || slot.nested;
                  });
    for (const std::uint32_t index : m_dying)
    {
        Release(At(index));
        m_slots.Recycle(index);
    }
    m_dying.clear();
    m_compact = false;
}

// Marks a tween dead without running callbacks. The slot's contents stay in place until Flush, so
// code further up the call stack can still read them. Killing a sequence kills the tweens inside
// it too, recursively through nested sequences.
void TweenService::KillSlot(std::uint32_t index)
{
    Slot& slot = At(index);
    // Makes a second kill harmless. A completion callback may kill its own tween before
    // KillMatching does, and a second entry in m_dying would recycle the slot twice.
    if (slot.state != SlotState::Alive)
    {
        return;
    }
    slot.state = SlotState::Dying;
    slot.playing = false;
    m_slots.Invalidate(m_slots.IdAt(index));
    m_dying.push_back(index);
    if (slot.isSequence)
    {
        for (const Child& child : slot.children)
        {
            if (!child.isCallback)
            {
                KillSlot(child.index);
            }
        }
    }
}

TweenService::Slot* TweenService::Resolve(const Tween& tween)
{
    // A handle from another service could carry an index and generation that happen to match a
    // slot here, so the owner is compared first.
    if (tween.m_service != this)
    {
        return nullptr;
    }
    Slot* slot = m_slots.Get({tween.m_index, tween.m_generation});
    return slot != nullptr && slot->state == SlotState::Alive ? slot : nullptr;
}

const TweenService::Slot* TweenService::Resolve(const Tween& tween) const
{
    return const_cast<TweenService*>(this)->Resolve(tween);
}

// Resolves a handle for an operation that steers a tween directly. A dead handle gives null
// silently, while a nested tween gives null with an error, because its position is dictated by the
// sequence and would be overwritten by the sequence's next move.
TweenService::Slot* TweenService::ResolveControllable(const Tween& tween, const char* operation)
{
    Slot* slot = Resolve(tween);
    if (slot != nullptr && slot->nested)
    {
        Log::Error(
            Concat("Tween: ", operation, " on a tween inside a sequence; control the sequence instead"));
        return nullptr;
    }
    return slot;
}

bool TweenService::IsAlive(const Root& root) const
{
    const Slot* slot = m_slots.Get(root);
    return slot != nullptr && slot->state == SlotState::Alive;
}

// Stores the request without calling the getter. The start value is read in Begin, on the first
// move, so a tween with a delay starts from the value found when the delay has passed. A negative
// duration becomes 0.
Tween TweenService::CreateTween(TweenValueKind kind, GetterFn getter, SetterFn setter,
                                const TweenComponents& end, float duration)
{
    const std::uint32_t index = Allocate();
    Slot& slot = At(index);
    slot.kind = kind;
    slot.getter = std::move(getter);
    slot.setter = std::move(setter);
    slot.endParam = end;
    slot.duration = std::max(0.0f, duration);
    return HandleOf(index);
}

Tween TweenService::CreateValueTween(TweenValueKind kind, const TweenComponents& from,
                                     const TweenComponents& to, SetterFn setter, float duration)
{
    const std::uint32_t index = Allocate();
    Slot& slot = At(index);
    slot.kind = kind;
    // Tells Begin to keep startValue as given here. This kind of tween has no getter to read from.
    slot.hasFixedStart = true;
    slot.startValue = from;
    slot.setter = std::move(setter);
    slot.endParam = to;
    slot.duration = std::max(0.0f, duration);
    return HandleOf(index);
}

Tween TweenService::CreateSequence()
{
    const std::uint32_t index = Allocate();
    At(index).isSequence = true;
    return HandleOf(index);
}

double TweenService::Total(const Slot& slot)
{
    if (slot.duration <= 0.0f)
    {
        return 0.0;
    }
    return IsEndless(slot) ? INFINITE_TIME : static_cast<double>(slot.duration) * slot.loops;
}

namespace
{

// Passes finished at `position`.
long long LoopsDone(double position, double duration, int loops)
{
    // The comparison with the full length comes first so that rounding in the division cannot
    // yield one pass too few at the end, and so that the count stops at `loops`.
    if (loops >= 0 && position >= duration * loops)
    {
        return loops;
    }
    return static_cast<long long>(std::floor(position / duration));
}

// The pass `position` lies in; the end of the last pass belongs to the last pass.
long long LoopIndex(double position, double duration, int loops)
{
    // With duration 2 and 3 loops, position 6 gives pass 2, whose local progress is (6 - 4) / 2 =
    // 1. Plain division would give pass 3 with progress 0, and a restarting tween would jump back
    // to its start value on completion.
    if (loops >= 0 && position >= duration * loops)
    {
        return loops - 1;
    }
    return static_cast<long long>(std::floor(position / duration));
}

// After every child starting at the same time, so that equal starts keep the order of adding.
template <typename Vector, typename Element> void InsertByStart(Vector& children, Element&& child)
{
    const auto at = std::upper_bound(children.begin(), children.end(), child.start,
                                     [](double start, const auto& other) { return start < other.start; });
    children.insert(at, std::forward<Element>(child));
}

} // namespace

// Derives endValue from endParam once the start is known. A relative tween starting at 3 with a
// parameter of 2 ends at 5. Keeping endParam separate leaves the caller's input unchanged.
void TweenService::ComputeEnd(Slot& slot)
{
    if (!slot.relative)
    {
        slot.endValue = slot.endParam;
        return;
    }
    if (slot.kind == TweenValueKind::Quaternion)
    {
        // Component-wise addition does not combine rotations, so the relative rotation is
        // multiplied on the right of the start rotation.
        const Quaternion q = TweenValueTraits<Quaternion>::Load(slot.startValue.data()) *
                             TweenValueTraits<Quaternion>::Load(slot.endParam.data());
        TweenValueTraits<Quaternion>::Store(q, slot.endValue.data());
        return;
    }
    for (std::size_t i = 0; i < slot.endValue.size(); ++i)
    {
        slot.endValue[i] = slot.startValue[i] + slot.endParam[i];
    }
}

// Runs once, on the first move, and fixes the start and end values. Setting `started` also closes
// a sequence: ResolveOpenSequence refuses additions from then on. A sequence does not begin its
// children here; they begin when its time reaches them, so they read values that earlier children
// have written.
void TweenService::Begin(Slot& slot)
{
    if (slot.started)
    {
        return;
    }
    slot.started = true;
    if (slot.isSequence)
    {
        slot.sequenceTime = 0.0;
        return;
    }
    if (!slot.hasFixedStart && slot.getter)
    {
        slot.getter(slot.startValue.data());
    }
    ComputeEnd(slot);
}

void TweenService::ApplyComponents(const Slot& slot, const TweenComponents& value)
{
    if (slot.setter)
    {
        slot.setter(value.data());
    }
}

// Turns a position into a value and hands it to the setter. The position is split into a pass and
// a progress t from 0 to 1, t is mirrored on odd yoyo passes, and the eased result blends start
// and end. No slot state changes here.
void TweenService::Apply(const Slot& slot, double position)
{
    if (!slot.setter)
    {
        return;
    }
    // These defaults serve a tween of zero duration, which shows its end value and must not reach
    // the division below.
    double t = 1.0;
    long long pass = 0;
    if (slot.duration > 0.0f)
    {
        const double duration = slot.duration;
        pass = LoopIndex(position, duration, slot.loops);
        // With duration 2, position 4.5 lies in pass 2 at t = (4.5 - 4) / 2 = 0.25. The clamp
        // removes rounding spill past either end before the ease sees it.
        t = std::clamp((position - static_cast<double>(pass) * duration) / duration, 0.0, 1.0);
        if (slot.loopType == LoopType::Yoyo && pass % 2 == 1)
        {
            t = 1.0 - t;
        }
    }
    const float progress = Easing::Evaluate(slot.ease, static_cast<float>(t));
    const float offsetPasses = slot.loopType == LoopType::Incremental ? static_cast<float>(pass) : 0.0f;

    // The ends are written exactly, so a tween lands on its target value, not a rounding of it.
    if (offsetPasses == 0.0f && (progress == 0.0f || progress == 1.0f))
    {
        slot.setter(progress == 0.0f ? slot.startValue.data() : slot.endValue.data());
        return;
    }
    TweenComponents value{};
    if (slot.kind == TweenValueKind::Quaternion)
    {
        using Traits = TweenValueTraits<Quaternion>;
        Quaternion from = Traits::Load(slot.startValue.data());
        Quaternion to = Traits::Load(slot.endValue.data());
        if (offsetPasses != 0.0f)
        {
            // Each finished pass adds the same turn. With 90 degrees between start and end, pass 2
            // begins 180 degrees on from the original start and ends after another 90.
            const Quaternion delta = Quaternion::Inverse(from) * to;
            float degrees = 0.0f;
            Vector3 axis;
            delta.ToAngleAxis(degrees, axis);
            from = from * Quaternion::AngleAxis(degrees * offsetPasses, axis);
            to = from * delta;
        }
        Traits::Store(Quaternion::SlerpUnclamped(from, to, progress), value.data());
    }
    else
    {
        const int count = ComponentCount(slot.kind);
        for (int i = 0; i < count; ++i)
        {
            const auto c = static_cast<std::size_t>(i);
            const float change = slot.endValue[c] - slot.startValue[c];
            // An incremental tween from 0 to 10, in pass 2 at progress 0.5, gives 0 + 10 * 2 + 10
            // * 0.5 = 25. For the other loop types offsetPasses is 0 and the middle term vanishes.
            value[c] = slot.startValue[c] + change * offsetPasses + change * progress;
        }
    }
    slot.setter(value.data());
}

// Runs a callback if one is set and reports whether the root tween survived it. The root is tested
// rather than the callback's owner, because a nested tween's callback may kill the whole sequence.
// On false, callers return at once without further work on the tween.
bool TweenService::Fire(std::function<void()>& callback, const Root& root)
{
    if (callback)
    {
        // Run a moved-out copy: the callback may replace itself, or kill its tween, while it runs.
        std::function<void()> running = std::move(callback);
        callback = nullptr;
        running();
        if (!callback)
        {
            callback = std::move(running);
        }
    }
    return IsAlive(root);
}

// Puts a tween at a position and reports what it crossed, in the order onUpdate, onStepComplete,
// onComplete. For a sequence the children move, and their callbacks run, before its own. Returns
// false when a callback killed the root. With `callbacks` false it moves silently and returns
// true.
bool TweenService::MoveTo(std::uint32_t index, double position, bool callbacks, const Root& root)
{
    Slot& slot = At(index);
    Begin(slot);
    const double from = slot.position;
    const double total = Total(slot);
    // Saved before the move so that completion is reported on the change to complete, not on later
    // moves that stay at the end.
    const bool wasComplete = slot.complete;
    slot.position = position;
    if (slot.isSequence)
    {
        if (!MoveSequence(index, from, position, callbacks, root))
        {
            return false;
        }
    }
    else
    {
        Apply(slot, position);
    }
    const bool reachedEnd = !IsEndless(slot) && position >= total;
    slot.complete = reachedEnd;
    if (!callbacks)
    {
        return true;
    }
    if (!Fire(slot.onUpdate, root))
    {
        return false;
    }
    long long steps = 0;
    if (slot.duration <= 0.0f)
    {
        steps = reachedEnd && !wasComplete ? 1 : 0;
    }
    else if (position > from)
    {
        // With duration 2 and 3 loops, moving from 1.5 to 4.5 gives 2 - 0 = 2 steps, so a long
        // frame reports both boundaries it crossed.
        steps = LoopsDone(position, slot.duration, slot.loops) - LoopsDone(from, slot.duration, slot.loops);
    }
    else if (position < from)
    {
        // Going backwards counts changes of pass instead. With duration 2 and 3 loops, moving from
        // 6 to 3 goes from pass 2 to pass 1, which is 1 step; leaving the very end is not a step
        // by itself.
        steps = LoopIndex(from, slot.duration, slot.loops) - LoopIndex(position, slot.duration, slot.loops);
    }
    for (long long i = 0; i < steps; ++i)
    {
        if (!Fire(slot.onStepComplete, root))
        {
            return false;
        }
    }
    // A top-level tween gets its onComplete from Finish, which also handles auto-kill. Nested
    // tweens do not pass through Finish, so theirs runs here.
    if (slot.nested && reachedEnd && !wasComplete && !Fire(slot.onComplete, root))
    {
        return false;
    }
    return true;
}

bool TweenService::MoveSequence(std::uint32_t index, double from, double to, bool callbacks, const Root& root)
{
    const Slot& slot = At(index);
    // A sequence without length has no passes to divide by. Its children all start at time 0, so a
    // single move to 0 reaches them.
    if (slot.duration <= 0.0f)
    {
        return MoveChildren(index, 0.0, callbacks, root);
    }
    const double duration = slot.duration;
    const int loops = slot.loops;
    const bool yoyo = slot.loopType == LoopType::Yoyo;
    const Ease ease = slot.ease;
    // The sequence's ease warps its own time; each child then applies its own ease.
    const auto timeAt = [&](long long pass, double local)
    {
        // On an odd yoyo pass of duration 2, local time 0.5 gives t = 0.25, mirrored to 0.75,
        // which a linear ease maps to sequence time 1.5.
        double t = local / duration;
        if (yoyo && pass % 2 == 1)
        {
            t = 1.0 - t;
        }
        return Easing::EvaluatePrecise(ease, t) * duration;
    };

    // Walk pass by pass so that every pass's children finish (and their callbacks run) before the
    // next pass begins. A restarting pass first rewinds its children to the start without callbacks.
    long long pass = LoopIndex(from, duration, loops);
    const long long last = LoopIndex(to, duration, loops);
    // With duration 2, a linear ease and restarting passes, moving from 1.5 to 2.5 takes the
    // children to 2, silently back to 0, and then to 0.5 in the last call below. A yoyo pass skips
    // the rewind because it begins at the time where the previous one ended.
    while (pass < last)
    {
        if (!MoveChildren(index, timeAt(pass, duration), callbacks, root))
        {
            return false;
        }
        ++pass;
        if (!yoyo && !MoveChildren(index, timeAt(pass, 0.0), false, root))
        {
            return false;
        }
    }
    // The mirror image of the loop above: the children go to the start of the pass being left,
    // then silently to the end of the pass before it, from where they run backwards.
    while (pass > last)
    {
        if (!MoveChildren(index, timeAt(pass, 0.0), callbacks, root))
        {
            return false;
        }
        --pass;
        if (!yoyo && !MoveChildren(index, timeAt(pass, duration), false, root))
        {
            return false;
        }
    }
    return MoveChildren(index, timeAt(last, to - static_cast<double>(last) * duration), callbacks, root);
}

// Moves the children from the last sequence time to a new one. Direction comes from comparing
// those two times, not from the slot's `backwards` flag, so a mirrored yoyo pass runs in reverse
// while the sequence itself plays forwards. References into `children` are held across callbacks,
// which works because a started sequence accepts no additions.
bool TweenService::MoveChildren(std::uint32_t index, double sequenceTime, bool callbacks, const Root& root)
{
    Slot& slot = At(index);
    const double from = slot.sequenceTime;
    slot.sequenceTime = sequenceTime;
    const bool forwards = sequenceTime >= from;
    const std::size_t count = slot.children.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        Child& child = slot.children[forwards ? i : count - 1 - i];
        const double local = sequenceTime - child.start;
        // Going back onto a child's start counts as leaving it, so that it starts (and its
        // callback runs) again when time moves forwards.
        const bool active = forwards ? local >= 0.0 : local > 0.0;
        const double position = std::clamp(local, 0.0, child.span);
        // The child lies ahead of the sequence's time both before and after the move, so it is not
        // begun and its getter is not called yet.
        if (!child.active && !active)
        {
            continue;
        }
        // A child resting at its end is left alone. Writing its value again would override a later
        // child driving the same property, and would repeat its onUpdate.
        if (child.active && active && position == child.position)
        {
            continue;
        }
        const bool wasActive = child.active;
        child.active = active;
        child.position = position;
        if (child.isCallback)
        {
            // Fires on forward entry alone. The silent rewind between passes clears `active`,
            // which lets the callback fire again in the next pass.
            if (callbacks && forwards && active && !wasActive && !Fire(child.callback, root))
            {
                return false;
            }
            continue;
        }
        if (!MoveTo(child.index, position, callbacks, root))
        {
            return false;
        }
        if (!active)
        {
            Slot& tween = At(child.index);
            // MoveTo marks a zero-length tween complete even at position 0. Clearing the flag lets
            // its completion be reported again on the next forward entry.
            tween.complete = false;
            // A zero-length tween shows its end at its own start; before it, it shows its start.
            if (!tween.isSequence && tween.duration <= 0.0f)
            {
                ApplyComponents(tween, tween.startValue);
            }
        }
    }
    return true;
}

// Advances a top-level tween by one time step: it uses up the delay, moves the position, then
// handles completion or arrival back at the start.
void TweenService::Advance(std::uint32_t index, double dt)
{
    Slot& slot = At(index);
    if (!slot.playing)
    {
        return;
    }
    // Taken before callbacks can run. A kill changes the slot's generation, so an identity read
    // afterwards would no longer reveal that this tween died.
    const Root root{index, m_slots.IdAt(index).generation};
    if (!slot.backwards && slot.delayElapsed < slot.delay)
    {
        slot.delayElapsed += dt;
        if (slot.delayElapsed < slot.delay)
        {
            return;
        }
        // The part of the step beyond the delay goes into the tween. With a delay of 1, 0.75
        // already elapsed and a step of 0.5, the tween moves by 0.25.
        dt = slot.delayElapsed - slot.delay;
        slot.delayElapsed = slot.delay;
    }
    const double from = slot.position;
    const double to = slot.backwards ? std::max(0.0, from - dt) : std::min(Total(slot), from + dt);
    const bool wasComplete = slot.complete;
    if (!MoveTo(index, to, true, root))
    {
        return;
    }
    if (!slot.playing)
    {
        return; // a callback paused or rewound it
    }
    if (!slot.backwards && slot.complete && !wasComplete)
    {
        Finish(index, true);
    }
    else if (slot.backwards && slot.position <= 0.0)
    {
        slot.playing = false;
        // A tween already resting at 0 stops without reporting a rewind, since it did not travel
        // there in this step.
        if (from > 0.0)
        {
            Fire(slot.onRewind, root);
        }
    }
}

void TweenService::Finish(std::uint32_t index, bool callbacks)
{
    Slot& slot = At(index);
    const Root root{index, m_slots.IdAt(index).generation};
    // Both flags are set before the callback so that the test below can tell whether the callback
    // restarted the tween.
    slot.playing = false;
    slot.complete = true;
    if (callbacks && !Fire(slot.onComplete, root))
    {
        return;
    }
    // A completion callback that restarts its tween keeps it alive.
    if (slot.autoKill && !slot.playing && slot.complete)
    {
        KillSlot(index);
    }
}

void TweenService::Update(float scaledDt, float unscaledDt)
{
    DispatchScope scope(*this);
    const double scaled = std::max(0.0f, scaledDt);
    const double unscaled = std::max(0.0f, unscaledDt);
    // Tweens created by callbacks land behind `count` and first advance next time.
    const std::size_t count = m_active.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint32_t index = m_active[i];
        // m_active is compacted at the end of the dispatch at the earliest, so it can still list
        // tweens that were killed or moved into a sequence by an earlier callback in this same
        // loop.
        const Slot& slot = At(index);
        if (slot.state != SlotState::Alive || slot.nested || slot.updateType == UpdateType::Fixed)
        {
            continue;
        }
        Advance(index, slot.updateType == UpdateType::Real ? unscaled : scaled);
    }
}

void TweenService::FixedUpdate(float dt)
{
    DispatchScope scope(*this);
    const double step = std::max(0.0f, dt);
    const std::size_t count = m_active.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint32_t index = m_active[i];
        const Slot& slot = At(index);
        if (slot.state == SlotState::Alive && !slot.nested && slot.updateType == UpdateType::Fixed)
        {
            Advance(index, step);
        }
    }
}

// Jumps a tween to its end, skipping what is left of its delay, and finishes it as normal playback
// would. An endless tween has no end and is left as it is. One already complete does not get a
// second onComplete.
void TweenService::CompleteSlot(std::uint32_t index, bool callbacks)
{
    Slot& slot = At(index);
    if (IsEndless(slot))
    {
        return;
    }
    const Root root{index, m_slots.IdAt(index).generation};
    slot.delayElapsed = slot.delay;
    const bool wasComplete = slot.complete;
    if (!MoveTo(index, Total(slot), callbacks, root))
    {
        return;
    }
    if (!wasComplete)
    {
        Finish(index, callbacks);
    }
}

// Kills the live top-level tweens that match, and returns their number. Children go with their
// sequence and are not counted. The scope keeps slots in place while completion callbacks run, and
// the count taken up front leaves out tweens those callbacks create.
int TweenService::KillMatching(const void* target, bool anyTarget, bool complete)
{
    DispatchScope scope(*this);
    int killed = 0;
    const std::size_t count = m_active.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint32_t index = m_active[i];
        const Slot& slot = At(index);
        if (slot.state != SlotState::Alive || slot.nested || (!anyTarget && slot.target != target))
        {
            continue;
        }
        if (complete)
        {
            CompleteSlot(index, true);
        }
        // Needed after completion too: endless tweens, tweens without auto-kill and tweens
        // restarted by their callback are still alive here. For one that is already dead the call
        // does nothing.
        KillSlot(index);
        ++killed;
    }
    return killed;
}

int TweenService::KillTarget(const void* target, bool complete)
{
    // A null target means no target was set. Matching on it would kill every untargeted tween, so
    // it kills none.
    return target == nullptr ? 0 : KillMatching(target, false, complete);
}

void TweenService::KillAll(bool complete)
{
    KillMatching(nullptr, true, complete);
}

bool TweenService::IsTweening(const void* target) const
{
    if (target == nullptr)
    {
        return false;
    }
    return std::any_of(m_active.begin(), m_active.end(),
                       [this, target](std::uint32_t index)
                       {
                           const Slot& slot = At(index);
                           return slot.state == SlotState::Alive && !slot.nested && slot.target == target;
                       });
}

int TweenService::ActiveCount() const
{
    return static_cast<int>(std::count_if(m_active.begin(), m_active.end(),
                                          [this](std::uint32_t index)
                                          {
                                              const Slot& slot = At(index);
                                              return slot.state == SlotState::Alive && !slot.nested;
                                          }));
}

// Returns the slot if children may still be added, otherwise logs why not and returns null. A
// parent copies the length of a nested sequence into its child entry, and a started one has its
// position measured against its duration, so neither may change length.
TweenService::Slot* TweenService::ResolveOpenSequence(const Tween& sequence, const char* operation)
{
    Slot* slot = Resolve(sequence);
    if (slot == nullptr)
    {
        Log::Error(Concat("Tween: ", operation, " on a dead sequence"));
        return nullptr;
    }
    if (!slot->isSequence)
    {
        Log::Error(Concat("Tween: ", operation, " on a tween that is not a sequence"));
        return nullptr;
    }
    if (slot->started || slot->nested)
    {
        Log::Error(Concat("Tween: ", operation, " on a sequence that has already started or been nested"));
        return nullptr;
    }
    return slot;
}

// Places a tween on a sequence's timeline and hands control of it to the sequence. Refusing nested
// sequences as parents also rules out cycles: once A is inside B, nothing can be added to A, B
// included.
void TweenService::AddChild(const Tween& sequence, double atTime, Tween tween, const char* operation)
{
    Slot* slot = ResolveOpenSequence(sequence, operation);
    if (slot == nullptr)
    {
        return;
    }
    Slot* added = Resolve(tween);
    const char* problem = nullptr;
    if (added == nullptr)
    {
        problem = "a dead tween";
    }
    else if (added == slot)
    {
        problem = "a sequence into itself";
    }
    else if (added->nested)
    {
        problem = "a tween that is already inside a sequence";
    }
    else if (added->started)
    {
        problem = "a tween that has already started";
    }
    else if (IsEndless(*added))
    {
        problem = "a tween with endless loops";
    }
    if (problem != nullptr)
    {
        Log::Error(Concat("Tween: cannot ", operation, " ", problem));
        return;
    }
    atTime = std::max(0.0, atTime);
    Child child;
    child.index = tween.m_index;
    // The child's own delay is built into its start. Added at 2 with a delay of 0.5 and two loops
    // of 1 second, it starts at 2.5, spans 2 and stretches the sequence to at least 4.5.
    child.start = atTime + added->delay;
    child.span = Total(*added);
    InsertByStart(slot->children, std::move(child));
    added->nested = true;
    added->playing = false;
    // The tween is still listed in m_active from its creation. The flag makes the next Flush drop
    // it, and until then the `nested` checks skip it.
    m_compact = true;
    slot->lastInsertTime = atTime;
    slot->duration = std::max(slot->duration, static_cast<float>(atTime + added->delay + Total(*added)));
}

// Places a callback on the timeline as a child with no slot and a span of 0. A callback later than
// the last tween lengthens the sequence, so that the sequence's time can reach it.
void TweenService::AddCallback(const Tween& sequence, double atTime, std::function<void()> callback,
                               const char* operation)
{
    Slot* slot = ResolveOpenSequence(sequence, operation);
    if (slot == nullptr)
    {
        return;
    }
    atTime = std::max(0.0, atTime);
    Child child;
    child.isCallback = true;
    child.start = atTime;
    child.callback = std::move(callback);
    InsertByStart(slot->children, std::move(child));
    slot->lastInsertTime = atTime;
    slot->duration = std::max(slot->duration, static_cast<float>(atTime));
}

} // namespace tw
