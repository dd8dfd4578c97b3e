#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/screens/LevelCompleteLevel.h"

#include <vector>

namespace tw
{

class LevelAreaData;
class LevelData;

// The level complete screen's row: one LevelCompleteLevel per slot of the played level's area,
// in slot order (the sixth is the gold run, "Level5").
class LevelCompleteLevels : public Component
{
public:
    static void Describe(TypeDescriptor<LevelCompleteLevels>& d);

    // Entry i shows slot i of `areaData` with `loadLevel` as its action. Nothing without an area.
    // An area with fewer levels than the row has entries is logged once per reset; the missing
    // slots show locked.
    void Reset(const LevelAreaData* areaData, const LevelCompleteLevel::LoadLevel& loadLevel);
    void Refresh();
    // The entry showing `levelData`; null when none does.
    LevelCompleteLevel* FindLevel(const LevelData* levelData) const;
    const std::vector<Ref<LevelCompleteLevel>>& Levels() const { return m_levels; }

private:
    std::vector<Ref<LevelCompleteLevel>> m_levels;
};

} // namespace tw
