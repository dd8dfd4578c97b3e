#pragma once

#include "data/LevelData.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tween.h"

#include <vector>

namespace tw
{

class GameObject;
class Image;

// Shows one level's medal: of m_gold, m_silver and m_bronze (each may be unset) only the one of
// the medal is active; m_noMedal marks a level completed without a medal. Every image below the
// panel (collected at creation, inactive ones included) is what Fade dims and Reset restores.
class MedalPanel : public Component
{
public:
    static void Describe(TypeDescriptor<MedalPanel>& d);

    void Awake() override;
    void OnDestroy() override;

    // Activates the object of `medal`, or m_noMedal for a completed level without one; every medal
    // image back to alpha 1.
    void Reset(bool complete, LevelData::Medal medal);
    // Every medal image to alpha 0 over `duration` seconds of game time.
    void Fade(float duration);

private:
    void CollectImages();
    void KillFades();

    Ref<GameObject> m_gold;
    Ref<GameObject> m_silver;
    Ref<GameObject> m_bronze;
    Ref<GameObject> m_noMedal;
    std::vector<Ref<Image>> m_medalImages;
    std::vector<Tween> m_fades;
    bool m_collected = false;
};

} // namespace tw
