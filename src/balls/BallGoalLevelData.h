#pragma once

#include "platform/core/Ref.h"

namespace tw
{

class BallGoal;
template <typename T> class TypeDescriptor;

// One goal's settings for one level: an entry of the level's goal list, applied on every level
// reset.
struct BallGoalLevelData
{
    Ref<BallGoal> m_ballGoal;
    int m_capacity = 10;

    BallGoal* Goal() const { return m_ballGoal.Get(); }
    // The goal's Reset(capacity); logs an error when the entry names no goal.
    void ApplyDataToGoal() const;

    static void Describe(TypeDescriptor<BallGoalLevelData>& d);
};

} // namespace tw
