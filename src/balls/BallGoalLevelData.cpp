/*
 * Hands one level entry's capacity to the goal it refers to, and describes the entry's two fields
 * for the type registry.
 */
#include "balls/BallGoalLevelData.h"

#include "balls/BallGoal.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

void BallGoalLevelData::ApplyDataToGoal() const
{
    // An entry with no goal is logged and skipped.
    if (BallGoal* goal = m_ballGoal.Get())
    {
        goal->Reset(m_capacity);
        return;
    }
    Log::Error("BallGoalLevelData: the level's goal list has an entry without a goal");
}

void BallGoalLevelData::Describe(TypeDescriptor<BallGoalLevelData>& d)
{
    d.Field("m_ballGoal", &BallGoalLevelData::m_ballGoal);
    d.Field("m_capacity", &BallGoalLevelData::m_capacity);
}

} // namespace tw
