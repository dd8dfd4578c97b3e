/*
 * Stores a callable in a byte array inside the object and reaches it through a static table of
 * three functions made for its type. The constructor builds the callable and sets m_ops; calls,
 * moves and destruction then go through that table. A non-null m_ops means that m_storage holds a
 * live callable, and each method keeps the two in step.
 */
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace tw
{

template <typename Signature, std::size_t Capacity> class InlineFunction;

// A move-only callable kept inside the object itself: it never touches the heap, and a callable
// whose captures do not fit `Capacity` bytes is a compile error, not a hidden allocation. Capture
// pointers or handles, not containers. Calling an empty InlineFunction is undefined; test it first.
template <typename R, typename... Args, std::size_t Capacity> class InlineFunction<R(Args...), Capacity>
{
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    // Leaves InlineFunction itself out, so that this greedy template does not compete with the
    // move constructor or the deleted copy. The second condition keeps callables with the wrong
    // signature out of overload resolution.
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction> &&
                                                      std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    InlineFunction(F&& f)
    {
        using Stored = std::decay_t<F>;
        static_assert(
            sizeof(Stored) <= Capacity,
            "the callable's captures are too large for inline storage; capture a pointer or handle");
        static_assert(alignof(Stored) <= alignof(std::max_align_t), "the callable is over-aligned");
        // The move operations are noexcept, so a callable that threw while being moved would end
        // the program.
        static_assert(std::is_nothrow_move_constructible_v<Stored>, "the callable must be nothrow-movable");
        ::new (static_cast<void*>(m_storage)) Stored(std::forward<F>(f));
        m_ops = &OPS<Stored>;
    }

    InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept
    {
        if (this != &other)
        {
            // The old callable must be destroyed first, because the new one is built in the same
            // bytes.
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return m_ops != nullptr; }

    R operator()(Args... args) const
    {
        // The call operator is const but the callable is invoked as non-const, so a mutable lambda
        // works and may change its captures.
        return m_ops->invoke(const_cast<unsigned char*>(m_storage), std::forward<Args>(args)...);
    }

    void Reset()
    {
        if (m_ops != nullptr)
        {
            m_ops->destroy(m_storage);
            m_ops = nullptr;
        }
    }

private:
    struct Ops
    {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* to, void* from);
        void (*destroy)(void*);
    };

    // One constant table per callable type. The lambdas capture nothing, so they convert to plain
    // function pointers, and each casts the raw storage back to F.
    template <typename F>
    static constexpr Ops OPS = {[](void* self, Args&&... args) -> R
                                { return (*static_cast<F*>(self))(std::forward<Args>(args)...); },
                                [](void* to, void* from) { ::new (to) F(std::move(*static_cast<F*>(from))); },
                                [](void* self)
                                {
                                    static_cast<F*>(self)->~F();
                                }};

    void TakeFrom(InlineFunction& other)
    {
        if (other.m_ops != nullptr)
        {
            other.m_ops->move(m_storage, other.m_storage);
            m_ops = other.m_ops;
            // Moving leaves a moved-from callable behind that still needs its destructor; Reset
            // runs it and marks `other` empty.
            other.Reset();
        }
    }

    // Left uninitialised; the bytes mean nothing until m_ops is set.
    alignas(std::max_align_t) unsigned char m_storage[Capacity];
    const Ops* m_ops = nullptr;
};

} // namespace tw
