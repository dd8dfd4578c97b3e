/*
 * Reads the current World's clock on each call and caches nothing. The Time methods go straight to
 * World::Current(), while RoutineFrameStamp gives 0 when there is no World.
 */
#include "platform/core/Time.h"

#include "platform/core/World.h"

#include <algorithm>

namespace tw
{

float Time::DeltaTime()
{
    const auto& c = World::Current().Clock();
    // Code shared by frame and fixed updates thus gets the right step, 1/60 s by default in a
    // fixed one.
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::UnscaledDeltaTime()
{
    return World::Current().Clock().unscaledDeltaTime;
}
float Time::FixedDeltaTime()
{
    return World::Current().Clock().fixedDeltaTime;
}
float Time::TimeScale()
{
    return World::Current().Clock().timeScale;
}
void Time::SetTimeScale(float scale)
{
    // A scale of -2 becomes 0; there is no upper limit.
    World::Current().Clock().timeScale = std::max(0.0f, scale);
}
double Time::TimeSinceStart()
{
    return World::Current().Clock().time;
}
double Time::RealtimeSinceStart()
{
    return World::Current().Clock().unscaledTime;
}
int Time::FrameCount()
{
    return World::Current().Clock().frameCount;
}
bool Time::InFixedStep()
{
    return World::Current().Clock().inFixedStep;
}

int RoutineFrameStamp()
{
    return World::HasCurrent() ? World::Current().Clock().frameCount : 0;
}

} // namespace tw
