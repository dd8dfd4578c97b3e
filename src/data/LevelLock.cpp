/*
 * Computes a lock's state and caches it, so Locked() is only as fresh as the last Refresh. A
 * non-empty level list takes precedence over an area.
 */
#include "data/LevelLock.h"

#include "data/LevelAreaData.h"
#include "data/PlayerProgress.h"

namespace tw
{

LevelLock::LevelLock(const LevelAreaData* area, std::shared_ptr<PlayerProgress> progress)
    : m_area(area), m_progress(std::move(progress))
{
    Refresh();
}

LevelLock::LevelLock(std::vector<LevelData*> levelList, int levelRangeStart, int levelRangeEnd,
                     std::shared_ptr<PlayerProgress> progress, LevelData::Medal minMedal)
    : m_levelList(std::move(levelList)), m_levelRangeStart(levelRangeStart), m_levelRangeEnd(levelRangeEnd),
      m_minMedal(minMedal), m_progress(std::move(progress))
{
    Refresh();
}

void LevelLock::Refresh()
{
    if (!m_levelList.empty())
    {
        // Without a progress object nothing can be proven completed, so the range stays locked.
        m_locked = !m_progress || !m_progress->LevelRangeCompletedAndMeetsMedalRequirement(
                                      m_levelList, m_levelRangeStart, m_levelRangeEnd, m_minMedal);
    }
    else if (m_area != nullptr)
    {
        // Copies the area's current state, so the area must refresh its own lock first.
        m_locked = m_area->IsLocked();
    }
    else
    {
        m_locked = false;
    }
}

} // namespace tw
