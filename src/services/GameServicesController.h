#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "services/Achievement.h"
#include "services/GameServicesSignIn.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tw
{

class GameData;
class LevelAreaData;
class LevelData;
class PlayerProgress;

// The game's rules for game services: the eighteen achievements, what each counts and when they
// are reported, and the sign-in at boot. A behaviour on the game controller's object (boot phase
// 4); the game controller calls Initialise in phase 5, once the game data (phase 3) exists on the
// same object.
//
// After every completed level (PlayerProgress::OnLevelHasBeenCompleted) the thirteen level
// achievements are submitted, and when the level's best medal is then gold, the five gold
// achievements too. Reports go through GameServices and are dropped while signed out; since every
// completion re-submits everything, the provider catches up at the first completion after a
// sign-in.
class GameServicesController : public Component
{
public:
    enum class ACHIEVEMENT_TYPE
    {
        SPEEDSTER,
        JUST_IN_TIME,
        GOLDEN_TIME,
        AREA_ONE,
        AREA_TWO,
        AREA_THREE,
        AREA_FOUR,
        AREA_FIVE,
        AREA_SIX,
        AREA_SEVEN,
        AREA_EIGHT,
        AREA_NINE,
        AREA_TEN,
        FIRST_GOLD,
        FIVE_GOLD,
        TEN_GOLDS,
        TWENTY_GOLDS,
        FIFTY_GOLDS,
        NUM_ACHIEVEMENTS
    };
    static constexpr int NUM_ACHIEVEMENTS = static_cast<int>(ACHIEVEMENT_TYPE::NUM_ACHIEVEMENTS);

    // Settings store keys (spelled as saves have them). Written, never read back.
    static constexpr const char* GAME_CENTER_AUTH_KEY = "GAME_CENTER_AUTH";
    static constexpr const char* FIRST_RUN_KEY = "GAME_SEVICES_FIRST_RUN";
    static constexpr float FAST_LEVEL_TIME = 5.0f; // seconds of play
    static constexpr float ONLY_JUST_TIME = 1.0f;  // seconds left

    GameServicesController();
    ~GameServicesController() override;

    EventSink<void()> OnSignInSucceeded() { return m_onSignInSucceeded; }
    EventSink<void()> OnSignInFailed() { return m_onSignInFailed; }
    EventSink<void()> OnSignedOut() { return m_onSignedOut; }

    // Subscribes to the player progress of the game data on this object, builds the achievements,
    // signs in and writes FIRST_RUN_KEY = 0. Without game data the achievements still exist but
    // count nothing (logged). Calling it again does nothing.
    void Initialise();

    bool SignedIn() const;
    // The achievements buttons of the level select and level complete screens.
    void ShowAchievements();
    // The debug options' progress reset: the provider forgets every achievement's progress.
    void ResetAchievements();

    // The provider id of each achievement, indexed by ACHIEVEMENT_TYPE (the local provider's names:
    // "SPEEDSTER", ..., "FIFTY_GOLDS").
    static const std::string& AchievementId(ACHIEVEMENT_TYPE type);
    static std::vector<std::string> AchievementIds();
    // Term keys of an achievement's name and description ("ACHIEVEMENT_SPEEDSTER_NAME",
    // "ACHIEVEMENT_SPEEDSTER_DESCRIPTION").
    static std::string NameTerm(ACHIEVEMENT_TYPE type);
    static std::string DescriptionTerm(ACHIEVEMENT_TYPE type);

    // The built achievement (null before Initialise).
    const Achievement* GetAchievement(ACHIEVEMENT_TYPE type) const;

private:
    void SignIn();
    void HandleSignInAttemptComplete(GameServicesSignIn::Result result);
    void SignedOut();
    void HandleLevelCompleted(LevelData& levelData, float timeLeft);

    std::int64_t SpeedsterProgress() const;
    std::int64_t JustInTimeProgress() const;
    std::int64_t GoldenTimeProgress() const;
    std::int64_t NumGoldMedals() const;
    std::int64_t NumLevelsCompleteInArea(int areaIdx) const;
    static std::int64_t NumLevelsCompleteInArea(const LevelAreaData& area, PlayerProgress& progress);
    GameData* GetGameData() const;

    Event<void()> m_onSignInSucceeded;
    Event<void()> m_onSignInFailed;
    Event<void()> m_onSignedOut;
    Event<void()> m_onLevelCompleted;
    Event<void()> m_onGoldMedalAttained;

    std::array<std::unique_ptr<Achievement>, NUM_ACHIEVEMENTS> m_achievementData;
    // The last completed level (null until one is), and the limits of its scene data read at that
    // moment, so the timing values never reach into a content tree that may have been replaced.
    const LevelData* m_lastLevelData = nullptr;
    float m_lastLevelTimeLeft = -1.0f;
    float m_lastLevelTimeLimit = 0.0f;
    float m_lastLevelGoldTimeLimit = 0.0f;
    bool m_initialised = false;

    std::vector<ScopedConnection> m_achievementConnections;
    ScopedConnection m_levelCompletedConnection;
    ScopedConnection m_platformSignedOutConnection;
};

} // namespace tw
