#pragma once

namespace tw
{

class World;

// An engine service the frame loop drives (physics, tweens, UI, rendering, audio). Systems are
// called in the order they were added, at these points of a frame:
//   at the start of a frame: BeginFrame (before any fixed step; replays feed input here)
//   for each fixed step:  components' FixedUpdate, then every system's FixedStep (physics steps
//                         the world and raises contacts here)
//   after LateUpdate:     every system's LateFrame (tweens), then Ui, then Render
//   at the end of frame:  after destruction and before a pending scene load, EndOfFrame
class WorldSystem
{
public:
    virtual ~WorldSystem() = default;
    virtual void BeginFrame(World&) {}
    virtual void FixedStep(World&, float /*fixedDeltaTime*/) {}
    virtual void LateFrame(World&) {}
    virtual void Ui(World&) {}
    virtual void Render(World&) {}
    virtual void EndOfFrame(World&) {}
    // Before the objects of the outgoing scenes are destroyed by a scene load.
    virtual void SceneUnloading(World&) {}
};

} // namespace tw
