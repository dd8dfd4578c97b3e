#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace tw
{

// Step-wise routines on C++20 coroutines. A routine is a function returning Routine that
// suspends with one of the waits below:
//   co_await NextFrame{};                  resume in the next frame
//   co_await WaitForSeconds{1.5f};         scaled game time (stands still at time scale 0)
//   co_await WaitForSecondsRealtime{1.0f}; real time
//   co_await WaitUntil{[&] { return ready; }};
//   co_await OtherRoutine();               run a nested routine to its end
// Routines are started by a component (Component::StartRoutine), run at once until their first
// wait, and are then resumed once per frame after Update. They read time from the frame's clock.
// Never write a capturing lambda that is itself a coroutine: its captures die before it resumes.
class Routine
{
public:
    enum class WaitKind
    {
        None,
        NextFrame,
        ScaledSeconds,
        RealSeconds,
        Until,
    };

    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter
    {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept
        {
            Handle parent = h.promise().parent;
            if (parent)
            {
                parent.promise().child = {};
                return parent;
            }
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };

    struct promise_type
    {
        WaitKind waitKind = WaitKind::None;
        float remaining = 0.0f;
        int suspendedFrame = 0;
        std::function<bool()> predicate;
        Handle child;
        Handle parent;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o)
        {
            Destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(m_handle); }
    bool Done() const { return !m_handle || m_handle.done(); }
    Handle GetHandle() const { return m_handle; }

    // Awaiting a routine runs it as a child; the parent resumes right after the child ends.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept
    {
        m_handle.promise().parent = parent;
        parent.promise().child = m_handle;
        parent.promise().waitKind = WaitKind::None;
        return m_handle;
    }
    void await_resume() const noexcept {}

private:
    void Destroy()
    {
        if (m_handle)
        {
            m_handle.destroy();
            m_handle = {};
        }
    }
    Handle m_handle;
};

// The current frame number, read by the waits below to resume no earlier than the next frame.
int RoutineFrameStamp();

namespace detail
{
struct WaitAwaiter
{
    Routine::WaitKind kind;
    float seconds = 0.0f;
    std::function<bool()> predicate;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept
    {
        auto& p = h.promise();
        p.waitKind = kind;
        p.remaining = seconds;
        p.predicate = std::move(predicate);
        p.suspendedFrame = RoutineFrameStamp();
    }
    void await_resume() const noexcept {}
};
} // namespace detail

struct NextFrame
{
    detail::WaitAwaiter operator co_await() const { return {Routine::WaitKind::NextFrame}; }
};
struct WaitForSeconds
{
    float seconds;
    detail::WaitAwaiter operator co_await() const { return {Routine::WaitKind::ScaledSeconds, seconds}; }
};
struct WaitForSecondsRealtime
{
    float seconds;
    detail::WaitAwaiter operator co_await() const { return {Routine::WaitKind::RealSeconds, seconds}; }
};
struct WaitUntil
{
    std::function<bool()> condition;
    detail::WaitAwaiter operator co_await() const { return {Routine::WaitKind::Until, 0.0f, condition}; }
};

// Identifies a started routine so its owner can stop it.
struct RoutineHandle
{
    uint64_t id = 0;
    bool IsNone() const { return id == 0; }
};

} // namespace tw
