/*
 * Turns level completions into achievement submissions and tracks the provider's sign-in state.
 * Initialise builds one Achievement per enum value, each with a target, a function that computes
 * its current value and an internal event that makes it submit. HandleLevelCompleted records the
 * run's figures and raises those events, whereupon the value functions read the recorded figures
 * or the game data. Submissions leave through GameServices. Sign-in results and sign-outs are
 * written to the settings store and passed on as events.
 */
#include "services/GameServicesController.h"

#include "data/GameData.h"
#include "data/LevelAreaData.h"
#include "data/LevelData.h"
#include "data/PlayerProgress.h"
#include "data/SceneData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/GameServicesPlatform.h"
#include "platform/store/SettingsStore.h"
#include "services/GameServices.h"

namespace tw
{
namespace
{
using Type = GameServicesController::ACHIEVEMENT_TYPE;

// Indexed by ACHIEVEMENT_TYPE, so the order must match the enum; a new achievement needs its entry
// at the same position in both.
constexpr const char* ACHIEVEMENT_NAMES[GameServicesController::NUM_ACHIEVEMENTS] = {
    "SPEEDSTER", "JUST_IN_TIME", "GOLDEN_TIME", "AREA_ONE",   "AREA_TWO",     "AREA_THREE",
    "AREA_FOUR", "AREA_FIVE",    "AREA_SIX",    "AREA_SEVEN", "AREA_EIGHT",   "AREA_NINE",
    "AREA_TEN",  "FIRST_GOLD",   "FIVE_GOLD",   "TEN_GOLDS",  "TWENTY_GOLDS", "FIFTY_GOLDS"};

// The ids the provider's console issued for this game; the local provider's names.
const std::array<std::string, GameServicesController::NUM_ACHIEVEMENTS>& AchievementIDs()
{
    // Built once on first use, so AchievementId can hand out references that stay valid.
    static const auto s_ids = []
    {
        std::array<std::string, GameServicesController::NUM_ACHIEVEMENTS> ids;
        for (int i = 0; i < GameServicesController::NUM_ACHIEVEMENTS; ++i)
        {
            ids[static_cast<size_t>(i)] = ACHIEVEMENT_NAMES[i];
        }
        return ids;
    }();
    return s_ids;
}

// Initialise adds an area number or a gold step to these bases, so the area values and the gold
// values must each stay consecutive in the enum. The areas start at 3 and the golds at 13.
constexpr int FIRST_AREA_ACHIEVEMENT = static_cast<int>(Type::AREA_ONE);
constexpr int FIRST_GOLD_ACHIEVEMENT = static_cast<int>(Type::FIRST_GOLD);
// Medals needed, in the enum's order from FIRST_GOLD to FIFTY_GOLDS.
constexpr std::int64_t GOLD_TARGETS[] = {1, 5, 10, 20, 50};
} // namespace

GameServicesController::GameServicesController() = default;
GameServicesController::~GameServicesController() = default;

const std::string& GameServicesController::AchievementId(ACHIEVEMENT_TYPE type)
{
    // The function returns a reference, so the empty answer for an out-of-range type,
    // NUM_ACHIEVEMENTS included, needs storage that outlives the call.
    static const std::string s_none;
    const int index = static_cast<int>(type);
    return index >= 0 && index < NUM_ACHIEVEMENTS ? AchievementIDs()[static_cast<size_t>(index)] : s_none;
}

std::vector<std::string> GameServicesController::AchievementIds()
{
    // The braces hold an iterator pair, which the vector takes as a range: it copies all the ids
    // in enum order.
    return {AchievementIDs().begin(), AchievementIDs().end()};
}

std::string GameServicesController::NameTerm(ACHIEVEMENT_TYPE type)
{
    return "ACHIEVEMENT_" + AchievementId(type) + "_NAME";
}

std::string GameServicesController::DescriptionTerm(ACHIEVEMENT_TYPE type)
{
    return "ACHIEVEMENT_" + AchievementId(type) + "_DESCRIPTION";
}

const Achievement* GameServicesController::GetAchievement(ACHIEVEMENT_TYPE type) const
{
    const int index = static_cast<int>(type);
    return index >= 0 && index < NUM_ACHIEVEMENTS ? m_achievementData[static_cast<size_t>(index)].get()
                                                  : nullptr;
}

GameData* GameServicesController::GetGameData() const
{
    // Looked up on each call rather than cached, so callers have to handle null every time.
    return GetGameObject().GetComponent<GameData>();
}

void GameServicesController::Initialise()
{
    if (m_initialised)
    {
        return;
    }
    m_initialised = true;
    GameData* gameData = GetGameData();
    if (gameData != nullptr && gameData->GetPlayerProgress() != nullptr)
    {
        m_levelCompletedConnection = gameData->GetPlayerProgress()->OnLevelHasBeenCompleted.Subscribe(
            [this](LevelData& levelData, float timeLeft) { HandleLevelCompleted(levelData, timeLeft); });
    }
    else
    {
        Log::Error("GameServicesController: no game data on this object; achievements will count nothing");
    }

    auto submit = [](const std::string& id, std::int64_t current, std::int64_t target)
    {
        GameServices::Instance().ReportAchievementProgress(id, current, target);
    };
    // Returns a function that, given an achievement, subscribes its Submit to the chosen event.
    // The event is captured by reference, which works because both events passed in are members of
    // this controller.
    auto attachTo = [this](Event<void()>& event)
    {
        return [this, &event](Achievement& achievement)
        {
            // The handler refers to the achievement itself, which keeps its address because it is
            // held through a unique_ptr. The connections are declared after m_achievementData, so
            // they are destroyed before the achievements they point to.
            m_achievementConnections.emplace_back(event.Subscribe([&achievement] { achievement.Submit(); }));
        };
    };
    auto build = [&](int index, std::int64_t target, Achievement::ValueFunction value, Event<void()>& event)
    {
        m_achievementData[static_cast<size_t>(index)] = std::make_unique<Achievement>(
            AchievementIDs()[static_cast<size_t>(index)], target, std::move(value), submit, attachTo(event));
    };
    build(
        static_cast<int>(Type::SPEEDSTER), 1, [this] { return SpeedsterProgress(); }, m_onLevelCompleted);
    build(
        static_cast<int>(Type::JUST_IN_TIME), 1, [this] { return JustInTimeProgress(); }, m_onLevelCompleted);
    build(
        static_cast<int>(Type::GOLDEN_TIME), 1, [this] { return GoldenTimeProgress(); }, m_onLevelCompleted);
    // Area 0 lands on AREA_ONE at index 3 and area 9 on AREA_TEN at index 12. An eleventh area
    // would overwrite FIRST_GOLD at 13.
    for (int area = 0; area < GameData::NUM_ORIGINAL_AREAS; ++area)
    {
        // The area number is captured by value, since the function runs long after the loop has
        // ended.
        build(
            FIRST_AREA_ACHIEVEMENT + area, LevelAreaData::NUM_NON_GOLD_LEVELS_PER_AREA,
            [this, area] { return NumLevelsCompleteInArea(area); }, m_onLevelCompleted);
    }
    // All the gold achievements share one value, the total of gold medals, and differ only in
    // their target.
    for (int i = 0; i < static_cast<int>(std::size(GOLD_TARGETS)); ++i)
    {
        build(
            FIRST_GOLD_ACHIEVEMENT + i, GOLD_TARGETS[i], [this] { return NumGoldMedals(); },
            m_onGoldMedalAttained);
    }

    m_platformSignedOutConnection =
        GameServicesPlatform::Current().OnSignedOut().Subscribe([this] { SignedOut(); });
    // Comes after the achievements and the sign-out subscription are in place, so a provider that
    // answers at once finds the controller complete.
    SignIn();
    SettingsStore::Current().SetInt(FIRST_RUN_KEY, 0);
}

bool GameServicesController::SignedIn() const
{
    return GameServices::Instance().SignedIn();
}

void GameServicesController::ShowAchievements()
{
    GameServices::Instance().ShowAchievementsUI();
}

void GameServicesController::ResetAchievements()
{
    GameServices::Instance().ResetAchievements();
}

void GameServicesController::SignIn()
{
    // Returns without raising OnSignInSucceeded, so listeners must ask SignedIn for a player who
    // was already signed in.
    if (GameServices::Instance().SignedIn())
    {
        return;
    }
    GameServices::Instance().SignIn([this](GameServicesSignIn::Result result)
                                    { HandleSignInAttemptComplete(result); });
}

void GameServicesController::HandleSignInAttemptComplete(GameServicesSignIn::Result result)
{
    if (result == GameServicesSignIn::Result::Success)
    {
        // Stored before the event is raised, so handlers that read the setting see the new value.
        SettingsStore::Current().SetInt(GAME_CENTER_AUTH_KEY, 1);
        m_onSignInSucceeded.Raise();
    }
    else
    {
        Log::Warning("Sign in to Game Services failed.");
        m_onSignInFailed.Raise();
    }
}

void GameServicesController::SignedOut()
{
    if (m_onSignedOut.HasHandlers())
    {
        SettingsStore::Current().SetInt(GAME_CENTER_AUTH_KEY, 0);
        m_onSignedOut.Raise();
    }
}

void GameServicesController::HandleLevelCompleted(LevelData& levelData, float timeLeft)
{
    // The value functions only test this pointer for null and never follow it; the figures they
    // need are copied below.
    m_lastLevelData = &levelData;
    m_lastLevelTimeLeft = timeLeft;
    const SceneData* scene = levelData.GetSceneData();
    m_lastLevelTimeLimit = scene != nullptr ? scene->TimeLimit() : 0.0f;
    m_lastLevelGoldTimeLimit = scene != nullptr ? scene->GoldTimeLimit() : 0.0f;
    // Raised only after all the figures are stored, because the value functions read them when the
    // achievements submit.
    m_onLevelCompleted.Raise();

    GameData* gameData = GetGameData();
    PlayerProgress* progress = gameData != nullptr ? gameData->GetPlayerProgress() : nullptr;
    LevelData::Medal medal = LevelData::Medal::NoMedal;
    // This asks for the medal held in the player's progress, not the one this run earned, so
    // finishing a level that already has gold submits the gold achievements again.
    if (progress != nullptr && progress->CurrentMedalForLevel(levelData, medal) &&
        medal == LevelData::Medal::Gold)
    {
        m_onGoldMedalAttained.Raise();
    }
}

std::int64_t GameServicesController::SpeedsterProgress() const
{
    // Time played is the limit minus the time left: with a limit of 60, 56 left means 4 seconds
    // played and gives 1, while 55 left means exactly 5 and gives 0.
    return m_lastLevelData != nullptr && m_lastLevelTimeLimit - m_lastLevelTimeLeft < FAST_LEVEL_TIME ? 1 : 0;
}

std::int64_t GameServicesController::JustInTimeProgress() const
{
    return m_lastLevelData != nullptr && m_lastLevelTimeLeft < ONLY_JUST_TIME ? 1 : 0;
}

std::int64_t GameServicesController::GoldenTimeProgress() const
{
    if (m_lastLevelData == nullptr)
    {
        return 0;
    }
    const float d = m_lastLevelTimeLeft - m_lastLevelGoldTimeLimit;
    // The gold limit is compared with time left, not time played. With a limit of 30, finishing
    // with 30.5 left gives 1; exactly 30 or 31 left gives 0, as both bounds are exclusive.
    return d > 0.0f && d < 1.0f ? 1 : 0;
}

std::int64_t GameServicesController::NumGoldMedals() const
{
    const GameData* gameData = GetGameData();
    if (gameData == nullptr)
    {
        return 0;
    }
    int gold = 0;
    int silver = 0;
    int bronze = 0;
    int noMedal = 0;
    // The call fills all four counts; only gold is used.
    gameData->CountPlayerMedals(gold, silver, bronze, noMedal);
    return gold;
}

std::int64_t GameServicesController::NumLevelsCompleteInArea(int areaIdx) const
{
    const GameData* gameData = GetGameData();
    // The range tests must precede the indexing, and the last test covers an empty slot in the
    // area list.
    if (gameData == nullptr || gameData->GetPlayerProgress() == nullptr || areaIdx < 0 ||
        areaIdx >= static_cast<int>(gameData->Areas().size()) ||
        !gameData->Areas()[static_cast<size_t>(areaIdx)])
    {
        return 0;
    }
    return NumLevelsCompleteInArea(*gameData->Areas()[static_cast<size_t>(areaIdx)],
                                   *gameData->GetPlayerProgress());
}

std::int64_t GameServicesController::NumLevelsCompleteInArea(const LevelAreaData& area,
                                                             PlayerProgress& progress)
{
    std::int64_t count = 0;
    const auto levels = area.Levels();
    // Stops at the number of non-gold levels, which is also the achievement's target, so levels
    // beyond it cannot push the count past the target.
    for (size_t i = 0;
         i < levels.size() && i < static_cast<size_t>(LevelAreaData::NUM_NON_GOLD_LEVELS_PER_AREA); ++i)
    {
        // An empty level slot counts as not completed.
        count += levels[i] != nullptr && progress.LevelHasBeenCompleted(*levels[i]) ? 1 : 0;
    }
    return count;
}

} // namespace tw
