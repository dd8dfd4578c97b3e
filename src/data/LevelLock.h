#pragma once

#include "data/LevelData.h"

#include <memory>
#include <vector>

namespace tw
{

class LevelAreaData;
class PlayerProgress;

// Whether one level may be played. Either an area lock, which follows its area's lock, or a range
// lock, locked until every level from the range start to the range end (inclusive) of its list is
// completed with at least the minimum medal. Both constructors refresh at once.
//
// The lock points at its area or at the area's levels without owning them; it belongs to a level
// of that area, which the area detaches (dropping the lock) before it goes.
class LevelLock
{
public:
    LevelLock(const LevelAreaData* area, std::shared_ptr<PlayerProgress> progress);
    LevelLock(std::vector<LevelData*> levelList, int levelRangeStart, int levelRangeEnd,
              std::shared_ptr<PlayerProgress> progress, LevelData::Medal minMedal);

    // Range lock: locked unless the range meets the medal requirement; area lock: the area's lock;
    // neither: unlocked.
    void Refresh();
    bool Locked() const { return m_locked; }

    bool IsAreaLock() const { return m_area != nullptr; }
    int LevelRangeStart() const { return m_levelRangeStart; }
    int LevelRangeEnd() const { return m_levelRangeEnd; }
    LevelData::Medal MinMedal() const { return m_minMedal; }

private:
    const LevelAreaData* m_area = nullptr;
    std::vector<LevelData*> m_levelList;
    int m_levelRangeStart = -1;
    int m_levelRangeEnd = -1;
    LevelData::Medal m_minMedal = LevelData::Medal::NoMedal;
    std::shared_ptr<PlayerProgress> m_progress;
    bool m_locked = false;
};

} // namespace tw
