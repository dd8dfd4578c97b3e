// The settings, info and event popups, the event screen and the back action on the shipped game
// binary: what the player changes is stored and survives a restart, a deep link opens the event
// screen, and Escape walks out one step at a time.
#include "platform/store/SettingsStore.h"
#include "support/GameBinaryRun.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace
{

using tw::test::GameBinaryRun;

// Drives the menus with UI scripts and checks the result in two places: the texts the scripts
// expect on screen, and the settings store in the run's data folder. Most scripts start with the
// shared steps to the section select and the settings popup. Tests about keeping a choice run the
// game twice on one temporary folder, since the data folder is all that passes from one run to the
// next. Tests about damaged settings write the store file before the game starts. The deep link
// tests pass a link on the command line and begin on the event screen instead.
constexpr const char* TO_SECTION_SELECT = "wait-screen CompanySplash 10\n"
                                          "click SafeArea/CompanySplashScreen/Background\n"
                                          "wait-screen SectionSelect 10\n"
                                          "wait 1.5\n";
constexpr const char* OPEN_SETTINGS = "click SafeArea/SectionSelectScreen/Content/Settings\n"
                                      "wait-popup Settings 5\n"
                                      "wait 1.5\n";
constexpr const char* MUSIC_VALUE = "SafeArea/Popups/Settings/Panel/Rows/Music/Value";

TEST(SettingsScript, EveryChoiceIsStoredAtOnceAndSurvivesARestart)
{
    tw::test::TempDir dir;
    // The 100 % is checked before the click, so the 50 % afterwards is known to come from the
    // slider.
    const GameBinaryRun first = GameBinaryRun::Run(
        dir.Path(), std::string(TO_SECTION_SELECT) + OPEN_SETTINGS + "expect-text " + MUSIC_VALUE +
                        " 100 %\n"
                        "click SafeArea/Popups/Settings/Panel/Rows/Music/Slider\n"
                        "expect-text " +
                        MUSIC_VALUE +
                        " 50 %\n"
                        "click SafeArea/Popups/Settings/Panel/Rows/LowPower/Toggle\n"
                        "click SafeArea/Popups/Settings/Panel/Rows/ReduceMotion/Toggle\n"
                        "click SafeArea/Popups/Settings/Panel/Rows/HighContrast/Toggle\n"
                        "click SafeArea/Popups/Settings/Panel/Rows/UIScale/Next\n"
                        "wait 0.5\n"
                        "expect-text SafeArea/Popups/Settings/Panel/Rows/UIScale/Value \"125 %\"\n");
    ASSERT_EQ(first.exitCode, 0) << first.output;

    {
        // The store is opened in a block of its own, so this handle is released before the second
        // run opens the same file.
        const auto store = tw::SettingsStore::Open(dir.Path() / "data" / tw::SettingsStore::FILE_NAME);
        // Halfway along -80..0 dB is -80 + 0.5 * 80 = -40. The fallback of 1 lies far outside the
        // tolerance, so a missing key fails the check too.
        EXPECT_NEAR(store->GetFloat("MusicVolume", 1.0f), -40.0f, 0.5f)
            << "the middle of the slider is half of -80..0 dB, saved when it moved";
        // Only what the player touched is written, which leaves an untouched setting to follow the
        // game's default.
        EXPECT_FALSE(store->HasKey("SFXVolume")) << "the untouched volume stays unset";
        EXPECT_EQ(store->GetInt("LOW_POWER"), 1);
        EXPECT_EQ(store->GetInt("REDUCE_MOTION"), 1);
        EXPECT_EQ(store->GetInt("HIGH_CONTRAST"), 1);
        // The scale is stored as a whole percentage, the same number that the row shows.
        EXPECT_EQ(store->GetInt("UI_SCALE"), 125);
    }

    // Nothing is clicked in the rows this time: the values must come from the store, and the sound
    // effects, which have no stored key, must still show 100 %.
    const GameBinaryRun second = GameBinaryRun::Run(
        dir.Path(), std::string(TO_SECTION_SELECT) + OPEN_SETTINGS + "expect-text " + MUSIC_VALUE +
                        " 50 %\n" +
                        "expect-text SafeArea/Popups/Settings/Panel/Rows/SoundEffects/Value 100 %\n"
                        "expect-text SafeArea/Popups/Settings/Panel/Rows/UIScale/Value \"125 %\"\n");
    EXPECT_EQ(second.exitCode, 0) << "the restarted game shows the stored volume:\n" << second.output;
}

// The popup's title is checked as well as the row's own value, because the title shows that texts
// outside the row change without the popup being opened again.
TEST(SettingsScript, TheLanguageRowChangesEveryTextAtOnceAndTheChoiceIsKept)
{
    tw::test::TempDir dir;
    const std::string language = "SafeArea/Popups/Settings/Panel/Rows/Language";
    // The language is given on the command line, so the test starts in English whatever the
    // machine is set to.
    const GameBinaryRun first = GameBinaryRun::Run(
        dir.Path(),
        std::string(TO_SECTION_SELECT) + OPEN_SETTINGS + "expect-text " + language + "/Value English\n" +
            "click " + language + "/Next\n" + "wait 0.3\n" + "expect-text " + language +
            "/Value Deutsch\n"
            "expect-text SafeArea/Popups/Settings/Panel/Title Einstellungen\n",
        "--size 640x360 --language English");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // No language is passed here, so Deutsch can only come from the choice kept by the first run.
    const GameBinaryRun second =
        GameBinaryRun::Run(dir.Path(), std::string(TO_SECTION_SELECT) + OPEN_SETTINGS + "expect-text " +
                                           language + "/Value Deutsch\n");
    EXPECT_EQ(second.exitCode, 0) << "the next start speaks German:\n" << second.output;
}

TEST(SettingsScript, EscapeClosesThePopupThenTheRootMenuQuits)
{
    tw::test::TempDir dir;
    // The dump sits between the two Escapes and records the state after the first. The exit code
    // is not checked, because the second Escape is meant to end the game in the middle of the last
    // wait.
    const GameBinaryRun run = GameBinaryRun::Run(dir.Path(), std::string(TO_SECTION_SELECT) + OPEN_SETTINGS +
                                                                 "key Escape\n"
                                                                 "wait 1.5\n"
                                                                 "dump\n"
                                                                 "key Escape\n"
                                                                 "wait 5\n");
    EXPECT_NE(run.output.find("ui-script dump"), std::string::npos) << run.output;
    // The only dump is taken after the first Escape, so this path anywhere in the output would
    // mean that the popup was still open.
    EXPECT_FALSE(run.Says("SafeArea/Popups/Settings")) << "the first Escape closed the popup:\n"
                                                       << run.output;
    EXPECT_TRUE(run.Says("SafeArea/SectionSelectScreen/Content")) << "and only the popup";
    EXPECT_TRUE(run.Says("the run ended before the script did")) << "the second Escape quit:\n" << run.output;
}

TEST(SettingsScript, TheInfoPopupShowsTheSupportAddressToRead)
{
    tw::test::TempDir dir;
    const GameBinaryRun run = GameBinaryRun::Run(
        dir.Path(), std::string(TO_SECTION_SELECT) + "click SafeArea/SectionSelectScreen/Content/Info\n"
                                                     "wait-popup Info 5\n"
                                                     "wait 1.5\n"
                                                     "expect-text SafeArea/Popups/Info/Panel/SupportAddress "
                                                     "support@tumbleworks.example\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// With a link the splash leads straight to the event screen. Escape there goes back to the section
// select, while at the section select itself it quits.
TEST(SettingsScript, ADeepLinkOpensTheEventScreenAndBackLeadsToTheSections)
{
    tw::test::TempDir dir;
    const GameBinaryRun run =
        GameBinaryRun::Run(dir.Path(),
                           "wait-screen CompanySplash 10\n"
                           "click SafeArea/CompanySplashScreen/Background\n"
                           "wait-screen Event 10\n"
                           "wait 1.5\n"
                           "expect-text SafeArea/EventScreen/Content/Title \"Play on your floor\"\n"
                           "key Escape\n"
                           "wait-screen SectionSelect 5\n",
                           "--size 640x360 --link tumbleworks://event/ar");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(run.Says("names nothing the game knows")) << "event/ar is the game's own link";
}

// The link is written in mixed case and logged in lower case. Even though it names nothing, the
// game comes up on the event screen, and the script closes that with its button and goes on to the
// level select.
TEST(SettingsScript, AnUnknownLinkIsLoggedOnceAndTheMenusGoOn)
{
    tw::test::TempDir dir;
    const GameBinaryRun run = GameBinaryRun::Run(dir.Path(),
                                                 "wait-screen CompanySplash 10\n"
                                                 "click SafeArea/CompanySplashScreen/Background\n"
                                                 "wait-screen Event 10\n"
                                                 "wait 1.5\n"
                                                 "click SafeArea/EventScreen/Content/Close\n"
                                                 "wait-screen SectionSelect 5\n"
                                                 "wait 1.5\n"
                                                 "click-text ORIGINAL\n"
                                                 "wait-screen LevelSelect 5\n",
                                                 "--size 640x360 --link TUMBLEWORKS://Section/Nowhere/x");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // A count of exactly one also catches a message that repeats on each frame or screen change.
    EXPECT_EQ(run.Count("deep link \"section/nowhere/x\" names nothing the game knows"), 1) << run.output;
}

TEST(SettingsScript, ADamagedSettingsStoreNeverKeepsTheMenusFromWorking)
{
    tw::test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "data");
    // Plain text in place of the database file: opening it has to fail inside the game, which must
    // then go on with default values.
    std::ofstream(dir.Path() / "data" / tw::SettingsStore::FILE_NAME) << "not a database at all";
    const GameBinaryRun run = GameBinaryRun::Run(dir.Path(), std::string(TO_SECTION_SELECT) + OPEN_SETTINGS +
                                                                 "expect-text " + MUSIC_VALUE + " 100 %\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Count(".corrupt"), 1) << "one line names the damaged file:\n" << run.output;
}

TEST(SettingsScript, ADamagedVolumeReadsAsTheDefaultWithOneLine)
{
    tw::test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "data");
    {
        // The bad values are written through the store itself, so the file is intact and only its
        // contents are wrong: a word where a number belongs, a volume far above 0 dB and a scale
        // far too large.
        const auto store = tw::SettingsStore::Open(dir.Path() / "data" / tw::SettingsStore::FILE_NAME);
        store->SetString("MusicVolume", "loud");
        store->SetFloat("SFXVolume", 500.0f);
        store->SetInt("UI_SCALE", 9000);
        // This has to be on disk before the game starts. With nothing stored both volumes would
        // read 100 % anyway, and those two checks would prove nothing.
        ASSERT_TRUE(store->Save());
    }
    // Both bad volumes show as 100 %, while the scale of 9000 is brought down to 150 %.
    const GameBinaryRun run = GameBinaryRun::Run(
        dir.Path(), std::string(TO_SECTION_SELECT) + OPEN_SETTINGS + "expect-text " + MUSIC_VALUE +
                        " 100 %\n" +
                        "expect-text SafeArea/Popups/Settings/Panel/Rows/SoundEffects/Value 100 %\n"
                        "expect-text SafeArea/Popups/Settings/Panel/Rows/UIScale/Value \"150 %\"\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The two volumes fail for different reasons, no number at all and a number out of range, and
    // each has its own message.
    EXPECT_EQ(run.Count("settings: MusicVolume holds no volume"), 1) << run.output;
    EXPECT_EQ(run.Count("settings: SFXVolume holds 500 dB"), 1) << run.output;
}

} // namespace
