/*
 * Carries out what the developer options promise, with one lazily made instance behind Current().
 * The post-effect values and the level lock live in the object and are announced through events.
 * The other options hold no copy: they read and write the settings store, the localisation, the
 * device quality or a guide object at the moment of the call. Game objects are looked up in the
 * current World each time, so options can be used before those objects exist, and the methods then
 * report failure, read as off or do nothing.
 */
#include "debug/DebugOptions.h"

#include "data/GameData.h"
#include "data/LevelAreaData.h"
#include "data/LevelData.h"
#include "device/DeviceQuality.h"
#include "game/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/i18n/Localization.h"
#include "platform/i18n/SystemLocale.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "services/DeepLinks.h"
#include "services/GameServices.h"
#include "services/GameServicesController.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace tw
{

// Static, so listeners can subscribe without first creating the options instance.
Event<void()> DebugOptions::OnLanguageChanged;

namespace
{
// A function-local static is built on the first call, so it does not depend on the order in which
// other files' globals are initialised. The reference lets OnStartup fill the pointer.
std::unique_ptr<DebugOptions>& Instance()
{
    static std::unique_ptr<DebugOptions> s_current;
    return s_current;
}

// Row i is LanguageName i; the localisation tables carry these names.
constexpr std::array<const char*, 11> LANGUAGE_TABLE_NAMES{"English",
                                                           "German",
                                                           "Italian",
                                                           "Spanish",
                                                           "Portuguese",
                                                           "French",
                                                           "Chinese (Simplified)",
                                                           "Chinese (Traditional)",
                                                           "Japanese",
                                                           "Korean",
                                                           "Russian"};

// The device quality of the running game, if the boot has made one. Never creates a game
// controller: the panel must not change what exists.
DeviceQuality* FindDeviceQuality()
{
    return World::Current().FindFirstObjectOfType<DeviceQuality>(true);
}

// Null until a GameData object exists in the current world; callers must test for it.
GameData* FindGameData()
{
    return World::Current().FindFirstObjectOfType<GameData>(true);
}
} // namespace

void DebugOptions::OnStartup()
{
    if (!Instance())
    {
        // The constructor is private, so std::make_unique could not call it; this member function
        // can.
        Instance().reset(new DebugOptions());
    }
}

DebugOptions& DebugOptions::Current()
{
    OnStartup();
    return *Instance();
}

std::span<const char* const> DebugOptions::LanguageTableNames()
{
    return LANGUAGE_TABLE_NAMES;
}

std::string_view DebugOptions::LanguageTableName(LanguageName language)
{
    const int index = static_cast<int>(language);
    // Index 0 needs no case of its own, since the fallback is also row 0. A cast value of -1 or 11
    // gives "English" instead of reading outside the array.
    return index > 0 && index < static_cast<int>(LanguageName::NumLanguages) ? LANGUAGE_TABLE_NAMES[index]
                                                                             : LANGUAGE_TABLE_NAMES[0];
}

void DebugOptions::SetFilmGrainAmount(float value)
{
    // Stored before the event is raised, because listeners receive this object and read the new
    // value from it. The other post-effect setters keep the same order.
    m_filmGrainAmount = value;
    OnARPostFxSettingsChanged.Raise(*this);
}

void DebugOptions::SetFilmGrainScale(float value)
{
    m_filmGrainScale = value;
    OnARPostFxSettingsChanged.Raise(*this);
}

void DebugOptions::SetColourTintColourR(float value)
{
    // Replaces one channel and leaves the others, so changing a whole tint through these setters
    // raises the event once per channel.
    m_colourTintColour.r = value;
    OnARPostFxSettingsChanged.Raise(*this);
}

void DebugOptions::SetColourTintColourG(float value)
{
    m_colourTintColour.g = value;
    OnARPostFxSettingsChanged.Raise(*this);
}

void DebugOptions::SetColourTintColourB(float value)
{
    m_colourTintColour.b = value;
    OnARPostFxSettingsChanged.Raise(*this);
}

void DebugOptions::SetColourTintStrength(float value)
{
    m_colourTintStrength = value;
    OnARPostFxSettingsChanged.Raise(*this);
}

void DebugOptions::SetLockedLevelsCanBeAccessed(bool value)
{
    m_lockedLevelsCanBeAccessed = value;
    OnLockedLevelsCanBeAccessed.Raise(value);
}

bool DebugOptions::SkipSplashScreens() const
{
    // Only a stored 1 means on; a missing key reads as 0 and the splash screens are shown.
    return SettingsStore::Current().GetInt(SKIP_SPLASH_KEY, 0) == 1;
}

void DebugOptions::SetSkipSplashScreens(bool value)
{
    SettingsStore::Current().SetInt(SKIP_SPLASH_KEY, value ? 1 : 0);
}

void DebugOptions::MarkAllLevelsComplete()
{
    // The running game's tree when there is one; otherwise the catalogue's areas, in their order.
    std::vector<std::shared_ptr<LevelAreaData>> loaded;
    const GameData* gameData = FindGameData();
    if (!gameData)
    {
        // The shared pointers in loaded keep the areas alive while the loop below uses raw
        // LevelData pointers. That is why the vector is declared outside this block.
        loaded = GameData::LoadCatalogueAreas();
    }
    const auto& areas = gameData ? gameData->Areas() : loaded;
    SettingsStore& store = SettingsStore::Current();
    int written = 0;
    for (int areaIdx = 0; areaIdx < static_cast<int>(areas.size()); ++areaIdx)
    {
        if (!areas[areaIdx])
        {
            // A null area is skipped but still uses up its index, so the ids made from areaIdx for
            // later areas do not shift.
            continue;
        }
        const auto levels = areas[areaIdx]->Levels();
        for (int levelIdx = 0; levelIdx < static_cast<int>(levels.size()); ++levelIdx)
        {
            const LevelData* level = levels[levelIdx];
            // A null level, or one without an id of its own, gets the id made from its position.
            // The third level of the second area uses MakeSerialisationId(1, 2).
            std::string id = level && !level->SerialisationId().empty()
                                 ? level->SerialisationId()
                                 : LevelData::MakeSerialisationId(areaIdx, levelIdx);
            store.SetInt(id, 10);
            ++written;
        }
    }
    // One save after the loop covers every level written above.
    store.Save();
    Log::Info(Concat("debug options: marked ", written, " levels complete"));
}

bool DebugOptions::ResetPlayerProgress()
{
    GameData* gameData = FindGameData();
    if (!gameData)
    {
        Log::Warning("debug options: no game data yet, player progress not reset");
        return false;
    }
    // Comes after the null check, so a failed call leaves both the progress and the achievements
    // alone.
    gameData->Reset();
    // The achievements count what the progress held, so they start again with it.
    if (auto* services = World::Current().FindFirstObjectOfType<GameServicesController>(true))
    {
        // The controller in the world is preferred; without one the request goes straight to the
        // services instance.
        services->ResetAchievements();
    }
    else
    {
        GameServices::Instance().ResetAchievements();
    }
    return true;
}

bool DebugOptions::TriggerEventLink()
{
    DeepLinks* links = DeepLinks::Instance();
    if (!links)
    {
        Log::Warning("debug options: no deep-link handler yet, event link not triggered");
        return false;
    }
    // EVENT_LINK_PATH already begins with "://", so the scheme is joined to it with no separator.
    links->DebugTrigger(std::string(GameController::URL_SCHEME) + EVENT_LINK_PATH);
    return true;
}

bool DebugOptions::AntiAliasingEnabled() const
{
    const DeviceQuality* quality = FindDeviceQuality();
    // Without a device quality the test stops at the null pointer and the option reads as off.
    return quality && quality->AntiAliasingEnabled();
}

void DebugOptions::SetAntiAliasingEnabled(bool value)
{
    // Looked up on every call and never cached, so no pointer outlives the object it came from.
    if (DeviceQuality* quality = FindDeviceQuality())
    {
        quality->SetAntiAliasingEnabled(value);
    }
}

bool DebugOptions::AdditionalPostFxEnabled() const
{
    const DeviceQuality* quality = FindDeviceQuality();
    return quality && quality->AdditionalPostFxEnabled();
}

void DebugOptions::SetAdditionalPostFxEnabled(bool value)
{
    if (DeviceQuality* quality = FindDeviceQuality())
    {
        quality->SetAdditionalPostFxEnabled(value);
    }
}

bool DebugOptions::SixtyFps() const
{
    const DeviceQuality* quality = FindDeviceQuality();
    return quality && quality->SixtyFps();
}

void DebugOptions::SetSixtyFps(bool value)
{
    if (DeviceQuality* quality = FindDeviceQuality())
    {
        quality->SetSixtyFps(value);
    }
}

int DebugOptions::QualityLevel() const
{
    return DeviceQuality::QualitySetting();
}

void DebugOptions::SetQualityLevel(int value)
{
    // 0 becomes 2 and 9 becomes 4, whoever the caller is.
    DeviceQuality::SetQualitySetting(std::clamp(value, MIN_QUALITY_LEVEL, MAX_QUALITY_LEVEL));
}

DebugOptions::LanguageName DebugOptions::Language() const
{
    const std::string& current = Localization::Instance().CurrentLanguage();
    // Starts at 1 because English is also the result when no name matches.
    for (int i = 1; i < static_cast<int>(LanguageName::NumLanguages); ++i)
    {
        if (current == LANGUAGE_TABLE_NAMES[i])
        {
            return static_cast<LanguageName>(i);
        }
    }
    return LanguageName::English;
}

void DebugOptions::SetLanguage(int value)
{
    Localization& localization = Localization::Instance();
    // Only a successful change is stored, and the code is read back from the localisation so that
    // it belongs to the language now in use. A value of 3 asks for "Spanish", and 42 asks for
    // "English".
    if (localization.SetLanguage(LanguageTableName(static_cast<LanguageName>(value))))
    {
        SettingsStore& store = SettingsStore::Current();
        store.SetString(LANGUAGE_KEY, localization.CurrentLanguageCode());
        store.Save();
    }
    // Raised even when the language was refused or is the same as before, so listeners must cope
    // with a call that changes nothing.
    OnLanguageChanged.Raise();
}

std::vector<DebugOptions::LanguageChoice> DebugOptions::Languages() const
{
    const Localization& localization = Localization::Instance();
    std::vector<LanguageChoice> out;
    // The outer loop runs over LanguageName, which fixes the order of the result whatever order
    // the tables were loaded in. A loaded language whose name is not in LANGUAGE_TABLE_NAMES is
    // left out.
    for (int i = 0; i < static_cast<int>(LanguageName::NumLanguages); ++i)
    {
        for (const LanguageInfo& info : localization.Languages())
        {
            if (info.name == LANGUAGE_TABLE_NAMES[static_cast<size_t>(i)])
            {
                out.push_back({static_cast<LanguageName>(i), info.code, info.nativeName});
            }
        }
    }
    return out;
}

// Tries each source only when the one before gave no match, and writes nothing to the settings
// store, so the player's saved choice survives a run started in another language.
bool DebugOptions::ApplyStartLanguage(std::string_view requested)
{
    Localization& localization = Localization::Instance();
    const LanguageInfo* pick = nullptr;
    if (!requested.empty())
    {
        pick = localization.Match(requested);
        if (!pick)
        {
            // Returns before anything is touched; an unknown request does not fall back to the
            // stored choice.
            return false;
        }
    }
    if (!pick)
    {
        pick = localization.Match(SettingsStore::Current().GetString(LANGUAGE_KEY));
    }
    if (!pick)
    {
        pick = localization.Match(SystemLocale::LanguageCode(SystemLocale::FromEnvironment()));
    }
    const std::string name = pick ? pick->name : std::string("English");
    // A copy, so it still holds the old name after SetLanguage below.
    const std::string before = localization.CurrentLanguage();
    // The "English" fallback may have no loaded table, in which case the current language stays.
    if (localization.Match(name))
    {
        localization.SetLanguage(name);
    }
    // Unlike SetLanguage, this raises the event only on a real change.
    if (localization.CurrentLanguage() != before)
    {
        OnLanguageChanged.Raise();
    }
    Log::Info(Concat("language: ", localization.CurrentLanguage()));
    return true;
}

std::string DebugOptions::LanguageChoicesText()
{
    std::string out;
    for (const LanguageInfo& info : Localization::Instance().Languages())
    {
        out += Concat("  ", info.name, " (", info.code, "): ", info.nativeName, "\n");
    }
    return out;
}

bool DebugOptions::IPhoneXSafeArea() const
{
    const GameObject* guide = m_iphoneXDebugGuide.Get();
    return guide && guide->ActiveInHierarchy();
}

void DebugOptions::SetIPhoneXSafeArea(bool value)
{
    // Also true once the guide object is gone, so a later call makes a new one.
    if (!m_iphoneXDebugGuide)
    {
        World& world = World::Current();
        GameObject* guide = SceneLoader::Instantiate(world, "Templates/iPhoneXDebugGuide");
        if (!guide)
        {
            return; // the loader has logged why
        }
        // Keeps the guide through scene changes, so the switch holds from one level to the next.
        world.DontDestroyOnLoad(*guide);
        m_iphoneXDebugGuide = guide;
    }
    m_iphoneXDebugGuide->SetActive(value);
}

// An empty result means the category can act, which is also the answer for a category name not
// tested here.
std::string_view DebugOptions::Unavailable(std::string_view category) const
{
    if (category == "AR")
    {
        return "no AR light estimation in this build";
    }
    if (category == "Quality" && !FindDeviceQuality())
    {
        return "the game has not booted its device quality";
    }
    return {};
}

} // namespace tw
