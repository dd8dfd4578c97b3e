/*
 * Checks the order in which an event calls its handlers and what happens when the handlers change
 * the event while it is being raised. Subscriptions made during a raise wait for the next one,
 * while disconnects and clears take effect at once. Connections may also outlive the event they
 * came from.
 */
#include "platform/core/Event.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw
{
namespace
{

TEST(Event, HandlersRunInSubscriptionOrder)
{
    Event<void(int)> event;
    std::vector<std::string> calls;
    event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
    Event<void()> empty;
    empty.Raise(); // nothing subscribed: nothing happens
}

TEST(Event, SubscribingDuringARaiseJoinsFromTheNextRaise)
{
    Event<void()> event;
    int late = 0;
    // Each raise adds another inner handler. The second raise runs the one added by the first and
    // adds a second, which has not run yet, so late is 1 and not 2.
    event.Subscribe([&] { event.Subscribe([&] { ++late; }); });
    event.Raise();
    EXPECT_EQ(late, 0);
    event.Raise();
    EXPECT_EQ(late, 1);
}

TEST(Event, UnsubscribingDuringARaiseIsSafeAndImmediate)
{
    Event<void()> event;
    std::vector<std::string> calls;
    Connection self;
    // Declared before the first handler so that its lambda can refer to it; it is assigned only
    // after that handler is subscribed.
    Connection later;
    self = event.Subscribe(
        [&, big = std::string(100, 'x')]
        {
            calls.push_back("self");
            self.Disconnect();                 // removes itself while running
            later.Disconnect();                // and a handler that has not run yet
            calls.push_back(big.substr(0, 1)); // its captures are still alive
        });
    later = event.Subscribe([&] { calls.push_back("later"); });
    event.Subscribe([&] { calls.push_back("last"); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "x", "last"}));
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"last"}));
    EXPECT_EQ(event.HandlerCount(), 1);
}

TEST(Event, ScopedConnectionDisconnectsAndOutlivesItsEvent)
{
    int calls = 0;
    auto event = std::make_unique<Event<void()>>();
    {
        // The connection ends with this scope, so the raise after it adds nothing to calls.
        ScopedConnection c = event->Subscribe([&] { ++calls; });
        event->Raise();
    }
    event->Raise();
    EXPECT_EQ(calls, 1);
    ScopedConnection dangling = event->Subscribe([&] { ++calls; });
    event.reset();
    dangling.Disconnect(); // the event is gone: nothing to do, nothing dangles
    EXPECT_FALSE(dangling.Connected());
}

TEST(Event, ReentrantRaiseAndClearDuringRaise)
{
    Event<void(int)> event;
    std::vector<int> seen;
    event.Subscribe(
        [&](int depth)
        {
            seen.push_back(depth);
            if (depth == 0)
            {
                event.Raise(1);
            }
        });
    event.Subscribe(
        [&](int depth)
        {
            if (depth == 1)
            {
                event.Clear();
            }
        });
    event.Subscribe([&](int depth) { seen.push_back(100 + depth); });
    // The first handler records 0 and raises 1, which records 1. The second handler then clears
    // the event, so the third runs for neither depth and no 100 or 101 appears.
    event.Raise(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1})) << "a clear inside a nested raise stops the outer raise too";
    EXPECT_FALSE(event.HasHandlers());
}

} // namespace
} // namespace tw
