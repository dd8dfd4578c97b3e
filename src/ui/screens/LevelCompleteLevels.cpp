/*
 * Spreads an area's levels over the row of entries by slot index, then passes refreshes on to them
 * and finds the entry that holds a given level. Reset has to run before FindLevel can find
 * anything, since it gives the entries their levels.
 */
#include "ui/screens/LevelCompleteLevels.h"

#include "data/LevelAreaData.h"
#include "data/LevelData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace tw
{

void LevelCompleteLevels::Describe(TypeDescriptor<LevelCompleteLevels>& d)
{
    d.Field("m_levels", &LevelCompleteLevels::m_levels);
}

void LevelCompleteLevels::Reset(const LevelAreaData* areaData, const LevelCompleteLevel::LoadLevel& loadLevel)
{
    // Without an area the entries keep whatever they showed before.
    if (areaData == nullptr)
    {
        return;
    }
    const int slots = static_cast<int>(areaData->Levels().size());
    int missing = 0;
    for (size_t i = 0; i < m_levels.size(); ++i)
    {
        LevelCompleteLevel* entry = m_levels[i].Get();
        if (entry == nullptr)
        {
            continue;
        }
        std::shared_ptr<LevelData> level = areaData->SharedLevel(static_cast<int>(i));
        // Counted before the move below, which empties the pointer. Entries that aren't set were
        // skipped and don't count as missing.
        missing += level ? 0 : 1;
        entry->Reset(std::move(level), loadLevel);
    }
    if (missing > 0)
    {
        Log::Warning(Concat(GetGameObject().Name(), ": area ", areaData->Name(), " has ", slots,
                            " level(s) for ", m_levels.size(), " entries; ", missing,
                            " slot(s) show locked"));
    }
}

void LevelCompleteLevels::Refresh()
{
    for (const Ref<LevelCompleteLevel>& entry : m_levels)
    {
        if (LevelCompleteLevel* e = entry.Get())
        {
            e->Refresh();
        }
    }
}

LevelCompleteLevel* LevelCompleteLevels::FindLevel(const LevelData* levelData) const
{
    // Empty slots hold a null level, so a null argument would otherwise match the first of them.
    if (levelData == nullptr)
    {
        return nullptr;
    }
    for (const Ref<LevelCompleteLevel>& entry : m_levels)
    {
        // Levels are matched by address, so the caller must pass the same object the area handed
        // out, not a copy.
        if (LevelCompleteLevel* e = entry.Get(); e && e->GetLevelData() == levelData)
        {
            return e;
        }
    }
    return nullptr;
}

} // namespace tw
