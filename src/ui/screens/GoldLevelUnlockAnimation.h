#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tween.h"

#include <memory>

namespace tw
{

class LevelData;
class RectTransform;
class UIPolyline;

// The gold level's button sliding in when the level opens. Hidden: the button's object inactive
// at x = OUT_X on the main line, its name block pushed in to TEXT_BLOCK_OUT_X, the page's gold line
// inactive. Shown: active at the authored positions, the line active. A level that opened since the
// last Show waits hidden for its animation (Show with a delay, after the level select's entry
// transition); a level already open at a visit is shown at once. While the debug option that opens
// locked levels is on, the gold level is shown too.
class GoldLevelUnlockAnimation : public Component
{
public:
    static constexpr float TOTAL_ANIM_TIME = 1.5f;
    static constexpr float TET_BOX_ANIM_TIME_PROP = 0.6f;
    static constexpr float LINE_VISIBLE_ANIM_PROP = 0.3f;
    static constexpr float OUT_X = 0.0f;
    static constexpr float TEXT_BLOCK_OUT_X = 230.0f;

    static void Describe(TypeDescriptor<GoldLevelUnlockAnimation>& d);

    void Awake() override;
    void OnDestroy() override;

    void Init(std::shared_ptr<LevelData> levelData, UIPolyline* goldLine);
    void Refresh(std::shared_ptr<LevelData> levelData);
    // Runs the slide-in after `animDelay` seconds, only when the level opened since the last show.
    void Show(float animDelay);
    void Hide();

    bool IsHidden() const { return !m_shouldBeShown; }
    bool UnlockedSinceLastShow() const { return m_unlockedSinceLastShow; }
    bool Animating() const { return m_moveTween.IsActive(); }

private:
    void Subscribe();
    void SetShown();
    void RunAnimation(float delay);
    void KillTweens();
    void OnLockedLevelsCanBeAccessed(bool on);

    Ref<RectTransform> m_textBlockTransform; // authored
    Ref<RectTransform> m_rectTransform;
    std::shared_ptr<LevelData> m_levelData;
    Ref<UIPolyline> m_line;
    float m_inX = 0.0f;
    float m_textBlockInX = 0.0f;
    bool m_unlockedSinceLastShow = false;
    bool m_shouldBeShown = true;
    Tween m_moveTween;
    Tween m_textTween;
    Tween m_lineTween;
    ScopedConnection m_unlockedConnection;
    ScopedConnection m_resetConnection;
    ScopedConnection m_debugConnection;
};

} // namespace tw
