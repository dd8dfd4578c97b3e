#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"
#include "ui/screens/MedalPanel.h"

#include <functional>
#include <memory>

namespace tw
{

class Button;
class GameObject;
class LevelData;
class RectTransform;
class Text;

// One entry of the level complete screen's row of the area's six levels: its medal, a padlock
// while the level is locked, and a pulsing cursor on a level still to be played (unlocked, not
// completed). Its button calls the load-level callback with its level, for unlocked levels only
// (or any, while the developer option for locked levels is on).
class LevelCompleteLevel : public Component
{
public:
    using LoadLevel = std::function<void(const std::shared_ptr<LevelData>&)>;

    // One pulse of the cursor, seconds at speed 1.
    static constexpr float CURSOR_CYCLE_TIME = 1.2f;

    static void Describe(TypeDescriptor<LevelCompleteLevel>& d);

    void Awake() override;
    void Update() override;

    // Shows `levelData` (null: an empty slot, shown locked) with `loadLevel` as the press action;
    // remembers whether the level is locked now.
    void Reset(std::shared_ptr<LevelData> levelData, LoadLevel loadLevel);
    // Medal, padlock and cursor from the current progress; the cursor runs at speed 1 again.
    void Refresh();
    void GotoLevel();
    // The cursor's current pulse ends after `timeToStop` seconds, and it rests there.
    void CompleteCursorAnim(float timeToStop);

    LevelData* GetLevelData() const { return m_levelData.get(); }
    MedalPanel* GetMedalPanel() const { return m_medalPanel.Get(); }
    bool LockedAtLevelStart() const { return m_lockedAtLevelStart; }
    bool CursorShown() const;

private:
    void ApplyCursorPhase();

    Ref<MedalPanel> m_medalPanel;
    Ref<GameObject> m_lockImage;
    Ref<RectTransform> m_cursor;
    Ref<Button> m_button;
    Ref<Text> m_numberText; // the slot's number, under the medal
    std::shared_ptr<LevelData> m_levelData;
    LoadLevel m_loadLevel;
    bool m_lockedAtLevelStart = false;
    float m_cursorPhase = 0.0f; // 0 to 1 through one pulse
    float m_cursorSpeed = 1.0f;
    bool m_cursorStopping = false;
    ScopedConnection m_clickConnection;
};

} // namespace tw
