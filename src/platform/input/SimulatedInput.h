#pragma once

#include "platform/input/InputEvent.h"

#include <cstdint>
#include <vector>

namespace tw
{

class InputSystem;

// A script of input events by frame, for tests, replays and the headless front end. Events are
// queued with the frame whose input they belong to (frames count from 0) and handed to an input
// system by Feed, which the driver calls once per frame before stepping the world. Events of one
// frame keep the order they were queued in. Feeding allocates nothing.
class SimulatedInput
{
public:
    void Queue(std::uint64_t frame, const InputEvent& event);
    // A finger that lands and lifts `holdFrames` frames later (0: within the same frame).
    void Tap(std::uint64_t frame, std::int64_t finger, Vector2 at, std::uint64_t holdFrames = 0);
    // A key held from `frame` for `holdFrames` frames (0: down and up within the frame).
    void PressKey(std::uint64_t frame, Key key, std::uint64_t holdFrames = 0);

    // Hands `system` every queued event of `frame`; events of earlier frames not yet fed go first.
    void Feed(InputSystem& system, std::uint64_t frame);
    bool Finished() const { return m_next >= m_events.size(); }
    void Clear();

private:
    struct Timed
    {
        std::uint64_t frame;
        InputEvent event;
    };
    std::vector<Timed> m_events; // sorted by frame, stable
    size_t m_next = 0;
};

} // namespace tw
