#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tw
{

template <typename Signature> class Event;

namespace detail
{
// The handler list an event and its connections share. Connections hold it weakly, so a
// connection that outlives its event disconnects nothing and never dangles.
struct EventStateBase
{
    virtual ~EventStateBase() = default;
    virtual void Disconnect(uint64_t id) = 0;
};
} // namespace detail

// Token for one subscription. Disconnect() removes the handler (idempotent, safe during a raise,
// safe after the event is gone). A plain Connection does not disconnect on destruction; a
// ScopedConnection does.
class Connection
{
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventStateBase> state, uint64_t id) : m_state(std::move(state)), m_id(id)
    {
    }

    void Disconnect()
    {
        if (auto state = m_state.lock())
        {
            state->Disconnect(m_id);
        }
        m_state.reset();
    }
    bool Connected() const { return !m_state.expired() && m_id != 0; }

private:
    std::weak_ptr<detail::EventStateBase> m_state;
    uint64_t m_id = 0;
};

class ScopedConnection
{
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : m_connection(std::move(c)) {}
    ScopedConnection(ScopedConnection&& o) noexcept : m_connection(std::exchange(o.m_connection, {})) {}
    ScopedConnection& operator=(ScopedConnection&& o) noexcept
    {
        if (this != &o)
        {
            m_connection.Disconnect();
            m_connection = std::exchange(o.m_connection, {});
        }
        return *this;
    }
    ScopedConnection& operator=(Connection c)
    {
        m_connection.Disconnect();
        m_connection = std::move(c);
        return *this;
    }
    ~ScopedConnection() { m_connection.Disconnect(); }
    void Disconnect() { m_connection.Disconnect(); }
    bool Connected() const { return m_connection.Connected(); }

private:
    Connection m_connection;
};

// Multicast event. Handlers run in subscription order. While the event is being raised:
// - a handler subscribed during the raise is not called by that raise (it is by the next one);
// - a handler unsubscribed during the raise (even by itself) is not called afterwards, and its
//   function object stays alive until the raise finishes;
// - raising again from inside a handler (re-entrancy) runs the current handler list.
// Raising an event without handlers does nothing. Raise allocates nothing.
template <typename... Args> class Event<void(Args...)>
{
public:
    using Handler = std::function<void(Args...)>;

    Event() : m_state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Connection Subscribe(Handler handler)
    {
        const uint64_t id = ++m_state->nextId;
        m_state->slots.push_back({id, std::make_shared<Handler>(std::move(handler)), true});
        return Connection(m_state, id);
    }
    void Unsubscribe(Connection& connection) { connection.Disconnect(); }
    // Removes every handler (those of a running raise are skipped from then on).
    void Clear()
    {
        for (auto& slot : m_state->slots)
        {
            slot.alive = false;
        }
        m_state->Compact();
    }
    bool HasHandlers() const
    {
        for (const auto& slot : m_state->slots)
        {
            if (slot.alive)
            {
                return true;
            }
        }
        return false;
    }
    int HandlerCount() const
    {
        int n = 0;
        for (const auto& slot : m_state->slots)
        {
            n += slot.alive ? 1 : 0;
        }
        return n;
    }

    void Raise(Args... args)
    {
        State& state = *m_state;
        // Keep the state alive even if a handler destroys the event's owner.
        std::shared_ptr<State> keepAlive = m_state;
        ++state.raising;
        const size_t count = state.slots.size();
        for (size_t i = 0; i < count && i < state.slots.size(); ++i)
        {
            if (state.slots[i].alive)
            {
                // Hold the handler by its own pointer: the slot list may grow during the call.
                const std::shared_ptr<Handler> handler = state.slots[i].handler;
                (*handler)(args...);
            }
        }
        --state.raising;
        state.Compact();
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Slot
    {
        uint64_t id;
        std::shared_ptr<Handler> handler;
        bool alive;
    };
    struct State : detail::EventStateBase
    {
        std::vector<Slot> slots;
        uint64_t nextId = 0;
        int raising = 0;
        bool dirty = false;

        void Disconnect(uint64_t id) override
        {
            for (auto& slot : slots)
            {
                if (slot.id == id && slot.alive)
                {
                    slot.alive = false;
                    dirty = true;
                }
            }
            Compact();
        }
        void Compact()
        {
            if (raising > 0)
            {
                return;
            }
            std::erase_if(slots, [](const Slot& s) { return !s.alive; });
            dirty = false;
        }
    };

    std::shared_ptr<State> m_state;
};

// Subscribe-only view of an event, for everyone but its publisher.
template <typename Signature> class EventSink
{
public:
    constexpr EventSink(Event<Signature>& event) : m_event(&event) {}
    template <typename F> Connection Subscribe(F&& handler)
    {
        return m_event->Subscribe(std::forward<F>(handler));
    }
    void Unsubscribe(Connection& c) { c.Disconnect(); }

private:
    Event<Signature>* m_event;
};

} // namespace tw
