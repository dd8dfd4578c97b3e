/*
 * Hands short command scripts, written as string literals, to the UI script parser and checks what
 * comes back: a list of filled-in steps, or an error with a line number, a reason and no steps.
 * Parsing is all or nothing, so one bad line also discards the good ones before it. No step is
 * carried out and no game is booted here; screen, popup and key names are compared with the enum
 * values they resolve to.
 */
#include "app/UIScript.h"
#include "ui/Popups.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

using Command = UIScript::Command;

TEST(UIScript, ParsesEveryCommandSkippingBlanksAndComments)
{
    // The literals join into one script of 14 lines. The comment and the blank line make no step,
    // which leaves 12. An indented line, a \r\n ending, trailing spaces and quotes are mixed in,
    // and none of them may reach the parsed values.
    const UIScript script = UIScript::Parse("# boot, then the menus\n"
                                            "\n"
                                            "wait 1.5\n"
                                            "  wait-screen LevelSelect 20\r\n"
                                            "wait-popup Settings\n"
                                            "click HUDScreen/Pause\n"
                                            "click-text   Play again  \n"
                                            "press \"HUDScreen/Red Button\" 2.0\n"
                                            "key Escape\n"
                                            "key Left down\n"
                                            "expect-text HUDScreen/Timer 0:59\n"
                                            "screenshot out/menu.png\n"
                                            "dump\n"
                                            "focus out\n");
    ASSERT_TRUE(script.Ok()) << script.Error();
    const auto& steps = script.Steps();
    // Fatal, because the checks below index up to steps[11] and would read past the end of a
    // shorter list.
    ASSERT_EQ(steps.size(), 12u);
    EXPECT_EQ(steps[0].command, Command::Wait);
    EXPECT_EQ(steps[0].line, 3) << "lines count from 1, comments and blanks included";
    EXPECT_FLOAT_EQ(steps[0].seconds, 1.5f);
    // value holds an enum as an int, and the command decides which enum: a screen here, a popup in
    // the next step.
    EXPECT_EQ(steps[1].value, static_cast<int>(UIController::ScreenType::LevelSelect));
    EXPECT_FLOAT_EQ(steps[1].seconds, 20.0f);
    EXPECT_EQ(steps[2].value, static_cast<int>(Popups::Type::Settings));
    EXPECT_FLOAT_EQ(steps[2].seconds, UIScript::DEFAULT_WAIT_TIMEOUT) << "the time-out is optional";
    EXPECT_EQ(steps[3].path, "HUDScreen/Pause");
    EXPECT_EQ(steps[4].text, "Play again") << "the text is the rest of the line, trimmed";
    EXPECT_EQ(steps[5].path, "HUDScreen/Red Button") << "quotes hold spaces";
    EXPECT_FLOAT_EQ(steps[5].seconds, 2.0f);
    EXPECT_EQ(steps[6].key, Key::Escape);
    // With no action word after the key the step is a tap; the next line of the script names one.
    EXPECT_EQ(steps[6].keyAction, UIScript::KeyAction::Tap);
    EXPECT_EQ(steps[7].key, Key::LeftArrow);
    EXPECT_EQ(steps[7].keyAction, UIScript::KeyAction::Down);
    EXPECT_EQ(steps[8].path, "HUDScreen/Timer");
    EXPECT_EQ(steps[8].text, "0:59");
    EXPECT_EQ(steps[9].path, "out/menu.png");
    EXPECT_EQ(steps[10].command, Command::Dump);
    EXPECT_EQ(steps[11].command, Command::Focus);
    EXPECT_FALSE(steps[11].focused);
}

TEST(UIScript, ABadLineIsReportedWithItsNumberAndReason)
{
    struct Case
    {
        const char* script;
        int line;
        const char* reason;
    };
    // NaN has its own row because a test such as seconds < 0 is false for it. A quote that is
    // never closed counts as a missing path, not as a path up to the end of the line.
    const Case cases[] = {
        {"wait 1\nfly away\n", 2, "unknown command 'fly'"},
        {"wait\n", 1, "missing seconds"},
        {"wait soon\n", 1, "bad seconds 'soon'"},
        {"wait -1\n", 1, "bad seconds '-1'"},
        {"wait nan\n", 1, "bad seconds 'nan'"},
        {"wait 1 2\n", 1, "unexpected '2'"},
        {"# c\nwait-screen Credits 5\n", 2, "unknown screen 'Credits'"},
        {"wait-screen\n", 1, "missing screen name"},
        {"wait-popup Shop\n", 1, "unknown popup 'Shop'"},
        {"wait-screen HUD ever\n", 1, "bad seconds 'ever'"},
        {"click\n", 1, "missing path"},
        {"click \"HUDScreen/Pause\n", 1, "missing path"},
        {"click-text\n", 1, "missing text"},
        {"press HUDScreen/Red\n", 1, "missing seconds"},
        {"key Hyper\n", 1, "unknown key 'Hyper'"},
        {"key Left sideways\n", 1, "bad key action 'sideways'"},
        {"expect-text HUDScreen/Timer\n", 1, "missing text"},
        {"screenshot\n", 1, "missing file"},
        {"dump now\n", 1, "unexpected 'now'"},
        {"focus away\n", 1, "expected in or out"},
    };
    for (const Case& c : cases)
    {
        const UIScript script = UIScript::Parse(c.script);
        EXPECT_FALSE(script.Ok()) << c.script;
        EXPECT_EQ(script.ErrorLine(), c.line) << c.script;
        EXPECT_NE(script.Error().find(c.reason), std::string::npos)
            << c.script << " gave: " << script.Error();
        EXPECT_TRUE(script.Steps().empty()) << "a bad script runs nothing";
    }
}

TEST(UIScript, KeyNamesCoverTheKeysAPlayerUses)
{
    EXPECT_EQ(UIScript::KeyFromName("Escape"), Key::Escape);
    EXPECT_EQ(UIScript::KeyFromName("Right"), Key::RightArrow);
    EXPECT_EQ(UIScript::KeyFromName("DownArrow"), Key::DownArrow);
    EXPECT_EQ(UIScript::KeyFromName("r"), Key::R);
    EXPECT_EQ(UIScript::KeyFromName("7"), Key::Digit7);
    EXPECT_EQ(UIScript::KeyFromName("F12"), Key::F12);
    // F13 and the empty name give Key::None, which is how a caller tells an unknown name from a
    // key.
    EXPECT_EQ(UIScript::KeyFromName("F13"), Key::None);
    EXPECT_EQ(UIScript::KeyFromName(""), Key::None);
}

TEST(UIScript, AnUnreadableFileFailsAtLineZero)
{
    // Script lines count from 1, so 0 marks an error that belongs to the file and to no line in
    // it.
    const UIScript script = UIScript::Load("/nonexistent/menus.uiscript");
    EXPECT_FALSE(script.Ok());
    EXPECT_EQ(script.ErrorLine(), 0);
    EXPECT_NE(script.Error().find("cannot read"), std::string::npos);
}

} // namespace
} // namespace tw
