/*
 * Holds the fixed rows from which the developer options are listed, read and changed. Each row
 * ties a category and name to captureless lambdas that forward to a DebugOptions object, with
 * every value carried as a float. Value rows fill get and set and leave run null, while action
 * rows do the reverse, so a caller has to look at kind before calling through a pointer. Legalise
 * brings an edited number into the form a row accepts; the set lambdas do not call it themselves.
 */
#include "debug/DebugOptionTable.h"

#include "ar/FindFloorInLevels.h"
#include "debug/DebugOptions.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tw
{

namespace
{
using O = DebugOptions;
using K = DebugOption::Kind;

// Bool rows travel as exactly 1 or 0, and their set lambdas read anything other than 0 as on.
constexpr float B(bool value)
{
    return value ? 1.0f : 0.0f;
}

// The AR light-estimation limits have no system in this build (DebugOptions::Unavailable says
// so); their rows are listed so the panel shows the category as it will be.
const std::array<DebugOption, 24> OPTIONS{{
    {"AR", "UseDebugLimits", K::Bool, 0, false, 0, 0, [](const O&) { return 0.0f; }, [](O&, float) {},
     nullptr},
    {"AR", "MinBrightness", K::Float, 0.1f, false, 0, 0, [](const O&) { return 0.0f; }, [](O&, float) {},
     nullptr},
    {"AR", "AdditionalBrigtness", K::Float, 0.05f, true, 0, 1.2f, [](const O&) { return 0.0f; },
     [](O&, float) {}, nullptr},
    {"AR", "PctOfColorTemperatureApplied", K::Float, 0.05f, true, 0, 1, [](const O&) { return 0.0f; },
     [](O&, float) {}, nullptr},
    {"AR", "PctOfColorApplied", K::Float, 0.05f, true, 0, 1, [](const O&) { return 0.0f; }, [](O&, float) {},
     nullptr},
    {"AR", "FloorsInLevels", K::Action, 0, false, 0, 0, nullptr, nullptr,
     [](O&)
     {
         // Needs nothing from the options object, so the parameter is left unnamed.
         FindFloorInLevels::Run();
     }},
    {"AR", "ManualCheckFloorsInLevels", K::Action, 0, false, 0, 0, nullptr, nullptr,
     [](O&)
     {
         FindFloorInLevels::StartNextSceneTest();
     }},
    {"", "FilmGrainAmount", K::Float, 0.05f, true, 0, 1, [](const O& o) { return o.FilmGrainAmount(); },
     [](O& o, float v) { o.SetFilmGrainAmount(v); }, nullptr},
    {"", "FilmGrainScale", K::Float, 0.25f, true, 1, 10, [](const O& o) { return o.FilmGrainScale(); },
     [](O& o, float v) { o.SetFilmGrainScale(v); }, nullptr},
    {"", "ColourTintColourR", K::Float, 0.05f, true, 0, 1, [](const O& o) { return o.ColourTintColourR(); },
     [](O& o, float v) { o.SetColourTintColourR(v); }, nullptr},
    {"", "ColourTintColourG", K::Float, 0.05f, true, 0, 1, [](const O& o) { return o.ColourTintColourG(); },
     [](O& o, float v) { o.SetColourTintColourG(v); }, nullptr},
    {"", "ColourTintColourB", K::Float, 0.05f, true, 0, 1, [](const O& o) { return o.ColourTintColourB(); },
     [](O& o, float v) { o.SetColourTintColourB(v); }, nullptr},
    {"", "ColourTintStrength", K::Float, 0.05f, true, 0, 1, [](const O& o) { return o.ColourTintStrength(); },
     [](O& o, float v) { o.SetColourTintStrength(v); }, nullptr},
    {"Gameplay", "LockedLevelsCanBeAccessed", K::Bool, 0, false, 0, 0,
     [](const O& o) { return B(o.LockedLevelsCanBeAccessed()); },
     [](O& o, float v) { o.SetLockedLevelsCanBeAccessed(v != 0); }, nullptr},
    {"Gameplay", "SkipSplashScreens", K::Bool, 0, false, 0, 0,
     [](const O& o) { return B(o.SkipSplashScreens()); },
     [](O& o, float v) { o.SetSkipSplashScreens(v != 0); }, nullptr},
    {"Gameplay", "MarkAllLevelsComplete", K::Action, 0, false, 0, 0, nullptr, nullptr,
     [](O& o)
     {
         o.MarkAllLevelsComplete();
     }},
    {"Gameplay", "ResetPlayerProgress", K::Action, 0, false, 0, 0, nullptr, nullptr,
     [](O& o)
     {
         // The bool result is dropped because run returns void; when there is no game data, the
         // log line is the only sign that nothing was reset.
         o.ResetPlayerProgress();
     }},
    {"Gameplay", "TriggerEventLink", K::Action, 0, false, 0, 0, nullptr, nullptr,
     [](O& o)
     {
         // As with the reset, a missing deep-link handler shows up only in the log.
         o.TriggerEventLink();
     }},
    {"Quality", "AntiAliasingEnabled", K::Bool, 0, false, 0, 0,
     [](const O& o) { return B(o.AntiAliasingEnabled()); },
     [](O& o, float v) { o.SetAntiAliasingEnabled(v != 0); }, nullptr},
    {"Quality", "AdditionalPostFxEnabled", K::Bool, 0, false, 0, 0,
     [](const O& o) { return B(o.AdditionalPostFxEnabled()); },
     [](O& o, float v) { o.SetAdditionalPostFxEnabled(v != 0); }, nullptr},
    {"Quality", "SixtyFps", K::Bool, 0, false, 0, 0, [](const O& o) { return B(o.SixtyFps()); },
     [](O& o, float v) { o.SetSixtyFps(v != 0); }, nullptr},
    {"Quality", "QualityLevel", K::Int, 1, true, DebugOptions::MIN_QUALITY_LEVEL,
     DebugOptions::MAX_QUALITY_LEVEL, [](const O& o) { return static_cast<float>(o.QualityLevel()); },
     [](O& o, float v) { o.SetQualityLevel(static_cast<int>(v)); }, nullptr},
    {"Language", "Language", K::Language, 1, true, 0,
     static_cast<float>(DebugOptions::LanguageName::NumLanguages) - 1,
     [](const O& o) { return static_cast<float>(o.Language()); },
     [](O& o, float v) { o.SetLanguage(static_cast<int>(v)); }, nullptr},
    {"UI", "iPhoneXSafeArea", K::Bool, 0, false, 0, 0, [](const O& o) { return B(o.IPhoneXSafeArea()); },
     [](O& o, float v) { o.SetIPhoneXSafeArea(v != 0); }, nullptr},
}};

// Each string must equal the category text used in OPTIONS, including the empty one. A new
// category needs an entry here as well as its rows.
const std::array<std::string_view, 6> CATEGORIES{"AR", "", "Gameplay", "Quality", "Language", "UI"};
} // namespace

// Works in two stages, whole numbers first and range second. For QualityLevel, 3.4 becomes 3, and
// 4.6 becomes 5 and is then clamped to 4.
float DebugOption::Legalise(float value) const
{
    if (kind == Kind::Int || kind == Kind::Language || kind == Kind::Bool)
    {
        // std::round takes halves away from zero, so 2.5 becomes 3.
        value = std::round(value);
    }
    if (kind == Kind::Bool)
    {
        // Runs after the rounding, so 0.4 has already become 0 and means off, while 0.6 or 7 ends
        // up as 1.
        value = value != 0.0f ? 1.0f : 0.0f;
    }
    // std::clamp requires min to be no greater than max, which a new row with hasRange must
    // respect. Rows without a range leave both at 0, so clamping them would force every value to
    // 0.
    return hasRange ? std::clamp(value, min, max) : value;
}

std::span<const DebugOption> DebugOptionTable()
{
    // The span views the static array, so callers own nothing and may keep it for the whole run.
    return OPTIONS;
}

std::span<const std::string_view> DebugOptionCategories()
{
    return CATEGORIES;
}

} // namespace tw
