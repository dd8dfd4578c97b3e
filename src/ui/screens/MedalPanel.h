#pragma once

#include "data/LevelData.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tween.h"

#include <vector>

namespace tw
{

class GameObject;
class Graphic;

// The medal a level button shows: exactly one of gold, silver and bronze for a medal, the
// no-medal mark for a completed level below the bronze limit, nothing for a level not completed.
// Any of the four objects may be unset (skipped). The images faded by Fade are every graphic
// below the panel, collected at creation.
class MedalPanel : public Component
{
public:
    static void Describe(TypeDescriptor<MedalPanel>& d);

    void Awake() override;
    void OnDestroy() override;

    // Shows the medal's object and gives every medal graphic alpha 1 again.
    void Reset(bool complete, LevelData::Medal medal);
    // Every medal graphic to alpha 0 over `duration` seconds of game time.
    void Fade(float duration);

    // The medal shown by the last Reset (NumMedalTypes before any), and whether the no-medal mark is.
    LevelData::Medal ShownMedal() const { return m_shownMedal; }
    bool ShowsNoMedalMark() const { return m_shownNoMedal; }

private:
    void KillFades();

    Ref<GameObject> m_gold;
    Ref<GameObject> m_silver;
    Ref<GameObject> m_bronze;
    Ref<GameObject> m_noMedal;
    std::vector<Ref<Graphic>> m_medalImages;
    std::vector<Tween> m_fades;
    LevelData::Medal m_shownMedal = LevelData::Medal::NumMedalTypes;
    bool m_shownNoMedal = false;
};

} // namespace tw
