/*
 * Ties one level's data to its button on the page. Init stores the level, builds the name box
 * animation and subscribes to the reset, name and language events. Refresh sets medal, padlock and
 * cursor from the current progress, and Show runs it before resetting the animation. A release
 * passes through OnPointerUp to OnPressed, which hands the level to the screen and sets
 * m_goingToLevel; further releases are then ignored until the next Show. Awake has to run before
 * Init, which uses the gold animation found there.
 */
#include "ui/screens/AreaLevelButton.h"

#include "data/GameData.h"
#include "data/LevelData.h"
#include "data/PlayerProgress.h"
#include "debug/DebugOptions.h"
#include "game/GameController.h"
#include "game/SRResources.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/screens/GoldLevelUnlockAnimation.h"
#include "ui/screens/LevelButtonCursor.h"
#include "ui/screens/LevelSelectScreen.h"
#include "ui/screens/MedalPanel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tw
{

namespace
{
PlayerProgress* Progress()
{
    GameController* game = GameController::Instance();
    GameData* data = game ? game->GetGameData() : nullptr;
    return data ? data->GetPlayerProgress() : nullptr;
}
} // namespace

void AreaLevelButton::Describe(TypeDescriptor<AreaLevelButton>& d)
{
    d.Field("m_nameText", &AreaLevelButton::m_nameText);
    d.Field("m_medalPanel", &AreaLevelButton::m_medalPanel);
    d.Field("m_lockImage", &AreaLevelButton::m_lockImage);
    d.Field("m_textBox", &AreaLevelButton::m_textBox);
    d.Field("m_cursor", &AreaLevelButton::m_cursor);
}

void AreaLevelButton::Awake()
{
    // Empty on ordinary buttons; the rest of the class tells a gold button by this reference.
    m_goldAnim = GetGameObject().GetComponent<GoldLevelUnlockAnimation>();
}

void AreaLevelButton::Start()
{
    // Called only to fill the cached reference early.
    ContainingScreen();
}

LevelSelectScreen* AreaLevelButton::ContainingScreen()
{
    // A failed search is not remembered, so a later call tries again.
    if (!m_containingScreen)
    {
        m_containingScreen = GetGameObject().GetComponentInParent<LevelSelectScreen>();
    }
    return m_containingScreen.Get();
}

void AreaLevelButton::Init(std::shared_ptr<LevelData> levelData, UIPolyline* goldLine, int indexInArea)
{
    m_indexInArea = indexInArea;
    m_levelData = std::move(levelData);
    if (GoldLevelUnlockAnimation* gold = m_goldAnim.Get())
    {
        gold->Init(m_levelData, goldLine);
    }
    RectTransform* root = GetGameObject().GetComponent<RectTransform>();
    if (root && m_textBox && m_nameText)
    {
        // The last argument is true for odd positions: 1, 3 and 5, but not 0, 2 and 4. Without the
        // three parts no animation is built here, and Show and ShowGold do without one.
        m_animation = std::make_unique<LevelSelectLevelButtonAnimation>(*root, *m_textBox, *m_nameText,
                                                                        indexInArea % 2 == 1);
    }
    else
    {
        Log::Error(Concat(GetGameObject().Name(), ": a level button needs its name box and name text"));
    }
    RefreshLevelName();
    SubscribeToLevel();
    // The name and language events are static, so these two connections stay valid when the level
    // is swapped; only the reset connection belongs to one level.
    m_nameConnection = LevelData::OnLevelNameRefreshed.Subscribe([this] { RefreshLevelName(); });
    RefreshLevelNameFontSize();
    m_languageConnection = DebugOptions::OnLanguageChanged.Subscribe([this] { RefreshLevelNameFontSize(); });
}

void AreaLevelButton::SubscribeToLevel()
{
    // Comes first so that a null level does not leave the button listening to the previous one.
    m_resetConnection.Disconnect();
    if (m_levelData)
    {
        m_resetConnection = m_levelData->OnReset.Subscribe([this] { Refresh(); });
    }
}

void AreaLevelButton::RefreshLevelName()
{
    if (Text* text = m_nameText.Get())
    {
        text->SetText(m_levelData ? std::string_view(m_levelData->Name()) : std::string_view());
    }
}

void AreaLevelButton::RefreshLevelNameFontSize()
{
    // Only the gold button's name changes size with the language.
    if (!m_goldAnim)
    {
        return;
    }
    Text* text = m_nameText.Get();
    GameController* game = GameController::Instance();
    if (text && game)
    {
        const float size = game->GameLanguageIsEnglish() ? GOLD_FONT_SIZE_ENGLISH : GOLD_FONT_SIZE_OTHER;
        text->SetFontSize(size);
        if (text->AutoSize())
        {
            // The lower bound may not exceed the upper one: a minimum of 20 with size 18 gives 18
            // to 18, and with size 26 it gives 20 to 26.
            text->SetAutoSize(true, std::min(text->MinSize(), size), size);
        }
    }
}

void AreaLevelButton::Refresh(std::shared_ptr<LevelData> levelData)
{
    // Must be set before the calls below, which read m_levelData.
    m_levelData = std::move(levelData);
    SubscribeToLevel();
    RefreshLevelName();
    if (GoldLevelUnlockAnimation* gold = m_goldAnim.Get())
    {
        gold->Refresh(m_levelData);
    }
    Refresh();
}

void AreaLevelButton::Refresh()
{
    if (!m_levelData)
    {
        GetGameObject().SetActive(false);
        return;
    }
    // A gold button is not switched on here, as it may still be waiting for its unlock animation.
    if (!m_goldAnim)
    {
        GetGameObject().SetActive(true);
    }
    // These values stand when there is no player progress: not complete and no medal.
    bool complete = false;
    LevelData::Medal medal = LevelData::Medal::NoMedal;
    if (PlayerProgress* progress = Progress())
    {
        complete = progress->CurrentMedalForLevel(*m_levelData, medal);
    }
    if (MedalPanel* medals = m_medalPanel.Get())
    {
        medals->Reset(complete, medal);
    }
    const bool locked = m_levelData->IsLocked();
    if (GameObject* lock = m_lockImage.Get())
    {
        lock->SetActive(locked);
    }
    if (LevelButtonCursor* cursor = m_cursor.Get())
    {
        // The cursor marks a level that is open but not yet complete.
        cursor->GetGameObject().SetActive(!complete && !locked);
        // Undoes the speed that CompleteCursorAnim may have left.
        cursor->SetSpeed(1.0f);
    }
}

void AreaLevelButton::Show(bool visible)
{
    Refresh();
    if (m_animation)
    {
        m_animation->Reset(visible);
    }
    // Makes the button accept taps again after an earlier one opened the level.
    m_goingToLevel = false;
}

void AreaLevelButton::ShowGold()
{
    GoldLevelUnlockAnimation* gold = m_goldAnim.Get();
    if (!gold)
    {
        return;
    }
    if (m_animation)
    {
        m_animation->ShowTextBox();
    }
    gold->Show(GOLD_ANIM_DELAY);
}

void AreaLevelButton::OnPointerUp(const PointerEventData& eventData)
{
    if (m_goingToLevel)
    {
        return;
    }
    const float height = static_cast<float>(Screen::Height());
    const float moved = (eventData.position - eventData.pressPosition).Magnitude();
    // On a screen 1080 high, a move of 10 pixels (0.0093) is a tap and one of 11 (0.0102) is not.
    // The height test prevents a division by zero.
    if (height > 0.0f && moved / height < PRESS_SLOP)
    {
        OnPressed();
    }
}

void AreaLevelButton::OnPressed()
{
    if (!m_levelData)
    {
        return;
    }
    using Groups = SRResources::Templates::Audio::AudioManagerGroups;
    // The debug option lets a locked level open like any other.
    if (m_levelData->IsLocked() && !DebugOptions::Current().LockedLevelsCanBeAccessed())
    {
        AudioSystem::Current().PlaySound(Groups::Locked().Name(), 1.0f);
        return;
    }
    AudioSystem::Current().PlaySound(Groups::Pressed().Name(), 1.0f);
    if (LevelSelectScreen* screen = ContainingScreen())
    {
        screen->GotoLevelIntro(m_levelData, *this);
        // Set only when a screen took the level, so a button without one still reacts to the next
        // tap.
        m_goingToLevel = true;
    }
    else
    {
        Log::Error(Concat(GetGameObject().Name(), ": a level button outside a level select goes nowhere"));
    }
}

// Changes the cursor's speed so that its current cycle ends after timeToStop seconds. Zero,
// negative and NaN times are refused, since the time is a divisor.
void AreaLevelButton::CompleteCursorAnim(float timeToStop)
{
    LevelButtonCursor* cursor = m_cursor.Get();
    if (!cursor || !cursor->GetGameObject().ActiveInHierarchy() || !(timeToStop > 0.0f))
    {
        return;
    }
    const float t = cursor->NormalizedTime();
    // Whole cycles are dropped from t. With length 2, t = 3.25 and timeToStop 0.5, three quarters
    // of a cycle or 1.5 s remain, so the speed becomes 3.
    cursor->SetSpeed(cursor->Length() * (1.0f - (t - std::floor(t))) / timeToStop);
}

bool AreaLevelButton::IsHiddenGoldLevel() const
{
    const GoldLevelUnlockAnimation* gold = m_goldAnim.Get();
    return gold && gold->IsHidden();
}

bool AreaLevelButton::LockShown() const
{
    const GameObject* lock = m_lockImage.Get();
    // Reads the padlock's own switch, so the answer holds even while a parent is inactive.
    return lock && lock->ActiveSelf();
}

bool AreaLevelButton::CursorShown() const
{
    const LevelButtonCursor* cursor = m_cursor.Get();
    return cursor && cursor->GetGameObject().ActiveSelf();
}

} // namespace tw
