#pragma once

#include "platform/input/Key.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tw
{

// A UI script (--ui-script FILE): one command a line, run on game frames after the boot by
// UIScriptRunner. Blank lines and lines starting with '#' are skipped. Commands:
//
//   wait S                  S seconds of game frame time
//   wait-screen NAME [S]    until the UI controller's current screen is that ScreenType (10 s)
//   wait-popup NAME [S]     until that popup type is showing (10 s)
//   click PATH              pointer click at the centre of the object at PATH below the UI root,
//                           once it has stopped moving (5 s at most; a sliding popup comes to rest)
//   click-text TEXT         click the first active clickable whose own or child text holds TEXT
//   press PATH S            pointer held down on PATH for S seconds, then released
//   key NAME [down|up]      press and release a key, or only hold it down or let it go
//   expect-text PATH TEXT   a text on PATH or below it contains TEXT
//   screenshot FILE         a PNG of the frame
//   dump                    the active UI tree: paths, texts, which objects are clickable
//   focus in|out            the window gains or loses the focus (as when the player switches away)
//
// A word may be written in double quotes to hold spaces; TEXT is the rest of the line (quotes
// around all of it are dropped). Parsing checks everything that can be checked without the game:
// command names, numbers, screen, popup and key names.
class UIScript
{
public:
    enum class Command
    {
        Wait,
        WaitScreen,
        WaitPopup,
        Click,
        ClickText,
        Press,
        Key,
        ExpectText,
        Screenshot,
        Dump,
        Focus,
        NumCommands
    };
    enum class KeyAction
    {
        Tap,
        Down,
        Up,
        NumActions
    };

    static constexpr float DEFAULT_WAIT_TIMEOUT = 10.0f;

    struct Step
    {
        int line = 0;
        Command command = Command::Wait;
        std::string path;     // click, press, expect-text: the object path; screenshot: the file
        std::string text;     // click-text, expect-text: the text looked for
        float seconds = 0.0f; // wait, press: the duration; wait-screen, wait-popup: the time-out
        int value = 0;        // wait-screen: the ScreenType; wait-popup: the Popups::Type
        Key key = Key::None;
        KeyAction keyAction = KeyAction::Tap;
        bool focused = true; // focus: in (true) or out
    };

    // Parses the whole text; stops at the first bad line.
    static UIScript Parse(std::string_view text);
    // Reads and parses a file; a file that cannot be read is an error at line 0.
    static UIScript Load(const std::filesystem::path& path);

    bool Ok() const { return m_error.empty(); }
    const std::vector<Step>& Steps() const { return m_steps; }
    // The first bad line (1-based) and why it is bad; empty when the script is good.
    int ErrorLine() const { return m_errorLine; }
    const std::string& Error() const { return m_error; }

    // "Escape", "Left" (the arrow), "LeftArrow", "R", "Digit1", "F5", ...; Key::None when unknown.
    static Key KeyFromName(std::string_view name);
    static const char* CommandName(Command command);

private:
    std::vector<Step> m_steps;
    int m_errorLine = 0;
    std::string m_error;
};

} // namespace tw
