#pragma once

#include "platform/core/SlotMap.h"
#include "platform/tween/Easing.h"
#include "platform/tween/InlineFunction.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenValue.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace tw
{

// The tweening service: tweens of float, Vector2, Vector3, Quaternion and Color values through
// getter and setter functions, sequences of them, eases, delays and loops.
//
// The game owns one (Instance()); tests and tools may make their own. The frame drives it with
// Update(scaledDt, unscaledDt) after the late updates, which advances Normal tweens by scaled
// time and Real tweens by real time, and with FixedUpdate(dt) in every physics step, which
// advances Fixed tweens. Tweens advance in the order they were created; a tween created during
// an update first advances in the next one.
//
// Storage is pooled: slots are allocated in blocks and reused, so creating, running and finishing
// tweens allocates nothing once the pool has grown to the game's working set. Getters and setters
// are held inline (TWEEN_CALLABLE_CAPACITY bytes of captures; a larger capture does not compile).
// Callbacks are std::function and may allocate when they are set if their captures are large.
//
// Getters and setters must stay callable for the tween's life: kill the tweens of an object
// (SetTarget and KillTarget) before the object goes. Main thread only.
class TweenService
{
public:
    static constexpr std::size_t TWEEN_CALLABLE_CAPACITY = 48;
    static constexpr int DEFAULT_CAPACITY = 128;

    // The game's one service.
    static TweenService& Instance();

    explicit TweenService(int initialCapacity = DEFAULT_CAPACITY);
    ~TweenService();
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    // Tweens the value behind `getter`/`setter` to `end` over `duration` seconds (0 completes on
    // the first update). The value type is what the getter returns.
    template <typename Getter, typename Setter>
    Tween To(Getter getter, Setter setter, const TweenValueOf<Getter>& end, float duration);

    // Tweens a value of its own from `from` to `to` and hands it to `setter` at every step.
    template <typename T, typename Setter>
    Tween Value(const T& from, const std::type_identity_t<T>& to, float duration, Setter setter);

    // An empty sequence; fill it with the handle's Append, Join, Insert and the like.
    Tween CreateSequence();

    void Update(float scaledDt, float unscaledDt);
    void FixedUpdate(float dt);

    // Kills every tween whose target is `target` (with completion first when `complete`).
    // Returns how many were killed.
    int KillTarget(const void* target, bool complete = false);
    bool IsTweening(const void* target) const;
    void KillAll(bool complete = false);
    // Live top-level tweens and sequences (tweens inside sequences not counted).
    int ActiveCount() const;
    // Slots in the pool; grows by whole blocks when the live tweens outnumber it.
    int Capacity() const;

    // The ease and update type every new tween starts with. Set once at boot.
    void SetDefaultEase(Ease ease) { m_defaultEase = ease; }
    Ease DefaultEase() const { return m_defaultEase; }
    void SetDefaultUpdateType(UpdateType updateType) { m_defaultUpdateType = updateType; }
    UpdateType DefaultUpdateType() const { return m_defaultUpdateType; }

private:
    friend class Tween;

    using GetterFn = InlineFunction<void(float*), TWEEN_CALLABLE_CAPACITY>;
    using SetterFn = InlineFunction<void(const float*), TWEEN_CALLABLE_CAPACITY>;

    enum class SlotState : std::uint8_t
    {
        Free,
        Alive,
        Dying, // killed; released once no callback can still be running
    };

    struct Child
    {
        std::uint32_t index = 0; // the tween's slot; unused for callbacks
        bool isCallback = false;
        bool active = false; // the sequence's time has reached `start`
        double start = 0.0;  // sequence time at which the child's own delay has passed
        double span = 0.0;   // the child's duration with every loop
        double position = 0.0;
        std::function<void()> callback;
    };

    struct Slot
    {
        SlotState state = SlotState::Free;
        bool isSequence = false;
        bool nested = false;
        bool started = false;
        bool playing = false;
        bool backwards = false;
        bool complete = false;
        bool relative = false;
        bool autoKill = true;
        bool hasFixedStart = false;
        TweenValueKind kind = TweenValueKind::Float;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        UpdateType updateType = UpdateType::Normal;
        int loops = 1;
        float duration = 0.0f;
        float delay = 0.0f;
        double position = 0.0;
        double delayElapsed = 0.0;
        double sequenceTime = 0.0;
        double lastInsertTime = 0.0;
        const void* target = nullptr;
        TweenComponents startValue{};
        TweenComponents endParam{};
        TweenComponents endValue{};
        GetterFn getter;
        SetterFn setter;
        std::function<void()> onComplete;
        std::function<void()> onUpdate;
        std::function<void()> onStepComplete;
        std::function<void()> onRewind;
        std::vector<Child> children;
    };

    static constexpr std::uint32_t BLOCK_SIZE = 64;
    static constexpr std::size_t SEQUENCE_CHILDREN_RESERVED = 4;

    // A slot and the generation a handle to it was made with (what a Tween holds).
    struct TweenId
    {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;
    };
    // Identifies the top-level tween a dispatch started from, to stop as soon as it is killed.
    using Root = TweenId;

    // Marks a stretch in which callbacks may run; killed slots are released when the outermost
    // one ends.
    class DispatchScope
    {
    public:
        explicit DispatchScope(TweenService& service) : m_service(service) { ++m_service.m_dispatchDepth; }
        ~DispatchScope();
        DispatchScope(const DispatchScope&) = delete;
        DispatchScope& operator=(const DispatchScope&) = delete;

    private:
        TweenService& m_service;
    };

    Tween CreateTween(TweenValueKind kind, GetterFn getter, SetterFn setter, const TweenComponents& end,
                      float duration);
    Tween CreateValueTween(TweenValueKind kind, const TweenComponents& from, const TweenComponents& to,
                           SetterFn setter, float duration);
    std::uint32_t Allocate();
    void Grow();
    void Flush();
    void Release(Slot& slot);
    Slot& At(std::uint32_t index) { return m_slots.At(index); }
    const Slot& At(std::uint32_t index) const { return m_slots.At(index); }
    Slot* Resolve(const Tween& tween);
    const Slot* Resolve(const Tween& tween) const;
    Slot* ResolveControllable(const Tween& tween, const char* operation);
    bool IsAlive(const Root& root) const;
    Tween HandleOf(std::uint32_t index) { return Tween(this, index, m_slots.IdAt(index).generation); }

    void Advance(std::uint32_t index, double dt);
    void Begin(Slot& slot);
    static void ComputeEnd(Slot& slot);
    bool MoveTo(std::uint32_t index, double position, bool callbacks, const Root& root);
    bool MoveSequence(std::uint32_t index, double from, double to, bool callbacks, const Root& root);
    bool MoveChildren(std::uint32_t index, double sequenceTime, bool callbacks, const Root& root);
    void Apply(const Slot& slot, double position);
    void ApplyComponents(const Slot& slot, const TweenComponents& value);
    bool Fire(std::function<void()>& callback, const Root& root);
    void Finish(std::uint32_t index, bool callbacks);
    void CompleteSlot(std::uint32_t index, bool callbacks);
    void KillSlot(std::uint32_t index);
    int KillMatching(const void* target, bool anyTarget, bool complete);

    void AddChild(const Tween& sequence, double atTime, Tween tween, const char* operation);
    void AddCallback(const Tween& sequence, double atTime, std::function<void()> callback,
                     const char* operation);
    Slot* ResolveOpenSequence(const Tween& sequence, const char* operation);

    static double Total(const Slot& slot);
    static bool IsEndless(const Slot& slot) { return slot.loops < 0; }

    // A killed tween's handles read as dead at once (its slot is invalidated); the slot itself is
    // reused only once released, after the dispatch that killed it.
    SlotMap<TweenId, Slot, BLOCK_SIZE> m_slots;
    std::vector<std::uint32_t> m_active; // top-level tweens in creation order (compacted lazily)
    std::vector<std::uint32_t> m_dying;  // killed during a dispatch, released at its end
    int m_dispatchDepth = 0;
    bool m_compact = false; // m_active holds entries of tweens moved into sequences
    Ease m_defaultEase = Ease::OutQuad;
    UpdateType m_defaultUpdateType = UpdateType::Normal;
};

template <typename Getter, typename Setter>
Tween TweenService::To(Getter getter, Setter setter, const TweenValueOf<Getter>& end, float duration)
{
    using T = TweenValueOf<Getter>;
    static_assert(TweenableValue<T>, "tweens drive float, Vector2, Vector3, Quaternion or Color values");
    using Traits = TweenValueTraits<T>;
    static_assert(std::is_invocable_v<Setter&, const T&>, "the setter must take the getter's value type");
    TweenComponents components{};
    Traits::Store(end, components.data());
    return CreateTween(Traits::KIND,
                       GetterFn([get = std::move(getter)](float* out) { Traits::Store(get(), out); }),
                       SetterFn([set = std::move(setter)](const float* in) { set(Traits::Load(in)); }),
                       components, duration);
}

template <typename T, typename Setter>
Tween TweenService::Value(const T& from, const std::type_identity_t<T>& to, float duration, Setter setter)
{
    static_assert(TweenableValue<T>, "tweens drive float, Vector2, Vector3, Quaternion or Color values");
    using Traits = TweenValueTraits<T>;
    static_assert(std::is_invocable_v<Setter&, const T&>, "the setter must take the tweened value type");
    TweenComponents start{};
    TweenComponents end{};
    Traits::Store(from, start.data());
    Traits::Store(to, end.data());
    return CreateValueTween(Traits::KIND, start, end,
                            SetterFn([set = std::move(setter)](const float* in) { set(Traits::Load(in)); }),
                            duration);
}

} // namespace tw
