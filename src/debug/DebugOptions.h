#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw
{

class GameObject;
class World;

// The developer options: the values and switches the developer panel edits, grouped there by
// category (DebugOptionTable). One instance, made by OnStartup before any scene object exists and
// kept for the whole run. Setters act at once; nothing here is saved except SkipSplashScreens.
//
// Options that reach a system the running game does not have (no game controller yet, no AR light
// estimation) do nothing and say why through Unavailable(), so the panel can show it instead of
// pretending. Main thread only.
class DebugOptions
{
public:
    enum class LanguageName
    {
        English = 0,
        German,
        Italian,
        Spanish,
        Portuguese,
        French,
        ChineseS,
        ChineseT,
        Japanese,
        Korean,
        Russian,
        NumLanguages,
        InvalidLanguage = NumLanguages,
    };

    static constexpr const char* SKIP_SPLASH_KEY = "SkipSplash";
    // The player's language choice in the settings store: the table's code ("de", "zh-Hant").
    static constexpr const char* LANGUAGE_KEY = "Language";
    // The scheme and path TriggerEventLink hands the deep-link handler.
    static constexpr const char* EVENT_LINK_PATH = "://event/ar";

    // Creates the instance (tint colour white) and makes it Current; later calls keep it.
    static void OnStartup();
    // The instance; made by the first call when OnStartup has not run (tests, tools).
    static DebugOptions& Current();

    // The name the localisation tables use for `language` ("Chinese (Simplified)"); "English" for
    // anything outside German..Russian.
    static std::string_view LanguageTableName(LanguageName language);
    // Those names in LanguageName order, English first.
    static std::span<const char* const> LanguageTableNames();

    // --- AR post effects: each setter stores the value and raises OnARPostFxSettingsChanged. ---
    float FilmGrainAmount() const { return m_filmGrainAmount; }
    void SetFilmGrainAmount(float value);
    float FilmGrainScale() const { return m_filmGrainScale; }
    void SetFilmGrainScale(float value);
    Color ColourTintColour() const { return m_colourTintColour; }
    float ColourTintColourR() const { return m_colourTintColour.r; }
    void SetColourTintColourR(float value);
    float ColourTintColourG() const { return m_colourTintColour.g; }
    void SetColourTintColourG(float value);
    float ColourTintColourB() const { return m_colourTintColour.b; }
    void SetColourTintColourB(float value);
    float ColourTintStrength() const { return m_colourTintStrength; }
    void SetColourTintStrength(float value);

    // --- Gameplay ---
    bool LockedLevelsCanBeAccessed() const { return m_lockedLevelsCanBeAccessed; }
    // Stores the value and raises OnLockedLevelsCanBeAccessed(value).
    void SetLockedLevelsCanBeAccessed(bool value);
    // "SkipSplash" in the settings store, 1 when on.
    bool SkipSplashScreens() const;
    void SetSkipSplashScreens(bool value);
    // Writes 10 (0.1 s left) under every catalogue level's serialisation id and saves the store.
    void MarkAllLevelsComplete();
    // The game data's full reset, then the achievements' (GameServicesController::ResetAchievements).
    // False (and a log line) when there is no game data yet; nothing is reset then.
    bool ResetPlayerProgress();
    // Hands the deep-link handler "tumbleworks://event/ar". False when no handler exists.
    bool TriggerEventLink();

    // --- Quality: the device quality's switches; false and ignored without a device quality. ---
    bool AntiAliasingEnabled() const;
    void SetAntiAliasingEnabled(bool value);
    bool AdditionalPostFxEnabled() const;
    void SetAdditionalPostFxEnabled(bool value);
    bool SixtyFps() const;
    void SetSixtyFps(bool value);
    static constexpr int MIN_QUALITY_LEVEL = 2;
    static constexpr int MAX_QUALITY_LEVEL = 4;
    int QualityLevel() const;
    // Values outside MIN_QUALITY_LEVEL..MAX_QUALITY_LEVEL are clamped: the panel offers no others.
    void SetQualityLevel(int value);

    // --- Language ---
    //
    // The game's language is changed here and only here (the developer panel's row and the
    // settings popup's row alike): the localisation's language is set, the choice is stored, and
    // OnLanguageChanged tells every name and text (area and level names, LocalizedText, the
    // level intro and the level buttons) to follow. For a language row:
    //
    //   for (const auto& choice : DebugOptions::Current().Languages())  // English first
    //       row.Add(choice.displayName, choice.language);               // "Deutsch", "日本語"
    //   row.Select(DebugOptions::Current().Language());
    //   ... on a pick: DebugOptions::Current().SetLanguage(choice.language);
    struct LanguageChoice
    {
        LanguageName language = LanguageName::English;
        std::string code;        // "de"
        std::string displayName; // the language's name in itself: "Deutsch", "简体中文"
    };
    // The languages whose term tables are loaded, in LanguageName order.
    std::vector<LanguageChoice> Languages() const;
    // The current language ("English" for a table outside the LanguageName list).
    LanguageName Language() const;
    // 1..10 selects that language, any other value English; the choice is stored under
    // LANGUAGE_KEY (when its table is loaded); then raises OnLanguageChanged.
    void SetLanguage(int value);
    void SetLanguage(LanguageName value) { SetLanguage(static_cast<int>(value)); }
    // The language a run starts in, set after the term tables are loaded: `requested` (the
    // command line's --language: a name or code, any case, or a locale) for this run only, else
    // the stored choice, else the system locale's language (SystemLocale), else English. False,
    // changing nothing, when `requested` is not empty and names no loaded language.
    bool ApplyStartLanguage(std::string_view requested);
    // One line per loaded language, "  German (de): Deutsch", for the command line's help.
    static std::string LanguageChoicesText();

    // --- UI: the safe-area guide, made from the "iPhoneXDebugGuide" template on first use. ---
    bool IPhoneXSafeArea() const;
    void SetIPhoneXSafeArea(bool value);

    // Why the options of `category` cannot act in this run, or empty when they can.
    std::string_view Unavailable(std::string_view category) const;

    Event<void(DebugOptions&)> OnARPostFxSettingsChanged;
    Event<void(bool)> OnLockedLevelsCanBeAccessed;
    static Event<void()> OnLanguageChanged;
    // The panel's change notification: raised by OnPropertyChanged with the option's name.
    Event<void(std::string_view)> PropertyChanged;
    void OnPropertyChanged(std::string_view name) { PropertyChanged.Raise(name); }

private:
    DebugOptions() = default;

    float m_filmGrainAmount = 0.0f;
    float m_filmGrainScale = 1.0f;
    Color m_colourTintColour{1.0f, 1.0f, 1.0f, 1.0f};
    float m_colourTintStrength = 0.0f;
    bool m_lockedLevelsCanBeAccessed = false;
    Ref<GameObject> m_iphoneXDebugGuide;
};

} // namespace tw
