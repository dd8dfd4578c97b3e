#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tw
{

class BallGoalLights;
template <typename T> class TypeDescriptor;

// A trigger volume that swallows balls and counts them up to its capacity. Awake finds the
// optional BallGoalLights on the same object and puts the object on the "BallGoal" layer (the
// end-of-level prediction casts against it).
//
// Every ball that enters goes back to the pool, also once the goal is full; only balls up to the
// capacity count, each with the "BallInGoal" sound and the next light.
class BallGoal : public Component
{
public:
    // Sets the capacity, clears the count and resets the lights.
    void Reset(int capacity);
    // Starts the lights' countdown blink. The level calls it at every countdown start.
    void StartLightAnimation();
    int BallsToGo() const { return m_capacity - m_ballsThatHaveReachedTheGoal; }
    bool HasReachedCapacity() const { return m_ballsThatHaveReachedTheGoal >= m_capacity; }
    int Capacity() const { return m_capacity; }
    int BallsThatHaveReachedTheGoal() const { return m_ballsThatHaveReachedTheGoal; }
    BallGoalLights* Lights() const;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeDescriptor<BallGoal>& d);

private:
    Ref<BallGoalLights> m_lights;
    int m_capacity = 10;
    int m_ballsThatHaveReachedTheGoal = 0;
};

} // namespace tw
