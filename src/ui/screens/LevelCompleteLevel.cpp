/*
 * Shows one level's medal, lock, number and pulsing cursor, and starts the level when pressed.
 * Reset stores the level and the callback and then calls Refresh, which works out the visible
 * parts from the player's progress and can be called again when that changes. Update moves the
 * cursor's phase on and ApplyCursorPhase draws it. CompleteCursorAnim changes the speed so that
 * the running pulse ends on time, and the next Refresh sets the cursor going again.
 */
#include "ui/screens/LevelCompleteLevel.h"

#include "data/GameData.h"
#include "data/LevelData.h"
#include "data/PlayerProgress.h"
#include "debug/DebugOptions.h"
#include "game/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/screens/MedalPanel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace tw
{

namespace
{
// Null when the controller, its game data or the progress is absent; Refresh then treats the level
// as not completed and without a medal.
PlayerProgress* Progress()
{
    GameController* controller = GameController::Instance();
    GameData* data = controller ? controller->GetGameData() : nullptr;
    return data ? data->GetPlayerProgress() : nullptr;
}
} // namespace

void LevelCompleteLevel::Describe(TypeDescriptor<LevelCompleteLevel>& d)
{
    d.Field("m_medalPanel", &LevelCompleteLevel::m_medalPanel);
    d.Field("m_lockImage", &LevelCompleteLevel::m_lockImage);
    d.Field("m_cursor", &LevelCompleteLevel::m_cursor);
    d.Field("m_button", &LevelCompleteLevel::m_button);
    d.Field("m_numberText", &LevelCompleteLevel::m_numberText);
}

void LevelCompleteLevel::Awake()
{
    if (Button* button = m_button.Get())
    {
        m_clickConnection = button->OnClick().Subscribe([this] { GotoLevel(); });
    }
}

void LevelCompleteLevel::Reset(std::shared_ptr<LevelData> levelData, LoadLevel loadLevel)
{
    m_levelData = std::move(levelData);
    m_loadLevel = std::move(loadLevel);
    // Refresh leaves this value alone. An entry that still has it set while its level is no longer
    // locked was unlocked after Reset.
    m_lockedAtLevelStart = !m_levelData || m_levelData->IsLocked();
    // The gold run's entry keeps its authored star.
    if (Text* number = m_numberText.Get(); number && m_levelData && !m_levelData->IsGoldBossLevel())
    {
        number->SetText(std::to_string(m_levelData->LevelInAreaIndex() + 1));
    }
    Refresh();
}

void LevelCompleteLevel::Refresh()
{
    bool complete = false;
    LevelData::Medal medal = LevelData::Medal::NoMedal;
    if (PlayerProgress* progress = Progress(); progress && m_levelData)
    {
        complete = progress->CurrentMedalForLevel(*m_levelData, medal);
    }
    const bool locked = !m_levelData || m_levelData->IsLocked();
    if (MedalPanel* panel = m_medalPanel.Get())
    {
        panel->Reset(complete, medal);
    }
    if (GameObject* lock = m_lockImage.Get())
    {
        lock->SetActive(locked);
    }
    if (Text* number = m_numberText.Get())
    {
        // The number gives way to a medal or the padlock. A level completed without a medal keeps
        // its number.
        number->GetGameObject().SetActive(!locked && medal == LevelData::Medal::NoMedal);
    }
    if (RectTransform* cursor = m_cursor.Get())
    {
        cursor->GetGameObject().SetActive(!complete && !locked);
    }
    // The phase isn't reset, so a cursor that stays visible carries on from its present size
    // instead of jumping.
    m_cursorSpeed = 1.0f;
    m_cursorStopping = false;
}

void LevelCompleteLevel::GotoLevel()
{
    if (!m_levelData || !m_loadLevel)
    {
        return;
    }
    if (m_levelData->IsLocked() && !DebugOptions::Current().LockedLevelsCanBeAccessed())
    {
        return;
    }
    m_loadLevel(m_levelData);
}

void LevelCompleteLevel::CompleteCursorAnim(float timeToStop)
{
    m_cursorStopping = true;
    // The rest of the pulse is squeezed or stretched into timeToStop. At phase 0.25 with 0.5
    // seconds left, the speed is 0.75 * 1.2 / 0.5 = 1.8, so Update adds 1.5 per second and covers
    // the remaining 0.75 in 0.5 seconds.
    m_cursorSpeed = timeToStop > 0.0f ? (1.0f - m_cursorPhase) * CURSOR_CYCLE_TIME / timeToStop : 0.0f;
    // A zero or negative time stops at once. Update returns early at speed 0, so the resting look
    // has to be applied here.
    if (m_cursorSpeed <= 0.0f)
    {
        m_cursorPhase = 0.0f;
        ApplyCursorPhase();
    }
}

bool LevelCompleteLevel::CursorShown() const
{
    const RectTransform* cursor = m_cursor.Get();
    return cursor && cursor->GetGameObject().ActiveSelf();
}

void LevelCompleteLevel::Update()
{
    // A hidden cursor keeps its phase and speed, so a stop requested while it is hidden makes no
    // progress until it is shown.
    if (!CursorShown() || m_cursorSpeed <= 0.0f)
    {
        return;
    }
    m_cursorPhase += Time::DeltaTime() * m_cursorSpeed / CURSOR_CYCLE_TIME;
    if (m_cursorPhase >= 1.0f)
    {
        // A running cursor keeps the overshoot, so 1.1 becomes 0.1 and the rhythm doesn't drift
        // with the frame rate. A stopping one drops it and rests at phase 0, where the ring has
        // scale 1 and full alpha.
        m_cursorPhase = m_cursorStopping ? 0.0f : m_cursorPhase - std::floor(m_cursorPhase);
        if (m_cursorStopping)
        {
            m_cursorSpeed = 0.0f;
        }
    }
    ApplyCursorPhase();
}

void LevelCompleteLevel::ApplyCursorPhase()
{
    RectTransform* cursor = m_cursor.Get();
    if (cursor == nullptr)
    {
        return;
    }
    // A ring that swells out from the entry and fades as it goes.
    const float scale = 1.0f + 0.35f * m_cursorPhase;
    cursor->GetTransform().SetLocalScale({scale, scale, 1.0f});
    if (Graphic* ring = cursor->GetGameObject().GetComponent<Graphic>())
    {
        ring->SetAlpha(1.0f - m_cursorPhase);
    }
}

} // namespace tw
