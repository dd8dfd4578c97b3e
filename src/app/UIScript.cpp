/*
 * Turns the text of a UI script into a list of typed steps, checking each line's syntax, names and
 * numbers up front. Load reads the bytes and passes them to Parse, which cuts them into lines and
 * gives each command to ParseLine. That function takes words off a LineReader, whose remaining
 * text shrinks as it is read, so the order of the reads is the order of the arguments. Errors
 * travel back as strings, empty meaning success, and the first one ends parsing with its line
 * number.
 */
#include "app/UIScript.h"

#include "platform/core/FileBytes.h"
#include "platform/core/Log.h"
#include "ui/Popups.h"
#include "ui/UIController.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace tw
{

namespace
{

// Indexed by UIScript::Command, so the order here must follow the enum.
constexpr const char* COMMAND_NAMES[] = {"wait", "wait-screen", "wait-popup", "click", "click-text", "press",
                                         "key",  "expect-text", "screenshot", "dump",  "focus"};
// Catches a command added on one side only; it cannot notice two names in swapped order.
static_assert(std::size(COMMAND_NAMES) == static_cast<size_t>(UIScript::Command::NumCommands));

struct KeyName
{
    const char* name;
    Key key;
};

// Names the script may use beside the letters, digits and function keys.
constexpr KeyName KEY_NAMES[] = {
    {"Escape", Key::Escape},
    {"Enter", Key::Enter},
    {"Return", Key::Enter},
    {"Space", Key::Space},
    {"Tab", Key::Tab},
    {"Backspace", Key::Backspace},
    {"Delete", Key::Delete},
    {"Insert", Key::Insert},
    {"Home", Key::Home},
    {"End", Key::End},
    {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown},
    {"Left", Key::LeftArrow},
    {"Right", Key::RightArrow},
    {"Up", Key::UpArrow},
    {"Down", Key::DownArrow},
    {"LeftArrow", Key::LeftArrow},
    {"RightArrow", Key::RightArrow},
    {"UpArrow", Key::UpArrow},
    {"DownArrow", Key::DownArrow},
    {"LeftShift", Key::LeftShift},
    {"RightShift", Key::RightShift},
    {"LeftCtrl", Key::LeftCtrl},
    {"RightCtrl", Key::RightCtrl},
    {"LeftAlt", Key::LeftAlt},
    {"RightAlt", Key::RightAlt},
    {"Back", Key::Back},
    {"Pause", Key::Pause},
};

// A cursor over one line. It only views the text, which must outlive it, while the words it
// returns are copies.
struct LineReader
{
    std::string_view rest;

    void SkipSpaces()
    {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
        {
            rest.remove_prefix(1);
        }
    }
    bool AtEnd()
    {
        SkipSpaces();
        return rest.empty();
    }
    // The next word, or a double-quoted run with its quotes dropped. Nothing at the end, or when a
    // quote is left open.
    std::optional<std::string> Word()
    {
        SkipSpaces();
        if (rest.empty())
        {
            return std::nullopt;
        }
        if (rest.front() == '"')
        {
            // An open quote returns nothing and consumes nothing, so the text stays in `rest` for
            // the caller to report. An empty pair of quotes is different: it returns an empty
            // word.
            const size_t close = rest.find('"', 1);
            if (close == std::string_view::npos)
            {
                return std::nullopt;
            }
            std::string word(rest.substr(1, close - 1));
            rest.remove_prefix(close + 1);
            return word;
        }
        // A quote inside an unquoted word is an ordinary character, as only a leading one is
        // special.
        size_t end = 0;
        while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t')
        {
            ++end;
        }
        std::string word(rest.substr(0, end));
        rest.remove_prefix(end);
        return word;
    }
    // Everything left, trimmed, without quotes around all of it.
    std::string Rest()
    {
        SkipSpaces();
        std::string_view text = rest;
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        {
            text.remove_suffix(1);
        }
        // Spaces inside the outer quotes survive, because trimming came first. The size test stops
        // a lone quote from counting as both ends.
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        {
            text = text.substr(1, text.size() - 2);
        }
        rest = {};
        return std::string(text);
    }
};

std::optional<float> ParseSeconds(const std::string& word)
{
    float value = 0.0f;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // The whole word must be used up, so "2s" fails because parsing stops at the s. from_chars
    // also accepts "inf" and "nan", which the finite test turns away.
    if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0.0f)
    {
        return std::nullopt;
    }
    return value;
}

// Returns the popup's enum number, or -1 for an unknown name; the match is case-sensitive.
int PopupTypeFromName(std::string_view name)
{
    for (int i = 0; i < static_cast<int>(Popups::Type::NumTypes); ++i)
    {
        if (name == Popups::TypeName(static_cast<Popups::Type>(i)))
        {
            return i;
        }
    }
    return -1;
}

std::string ScreenNameList()
{
    std::string names;
    for (int i = 0; i < static_cast<int>(UIController::ScreenType::NumScreens); ++i)
    {
        names += (i ? ", " : "");
        names += UIController::ScreenTypeName(static_cast<UIController::ScreenType>(i));
    }
    return names;
}

std::string PopupNameList()
{
    std::string names;
    for (int i = 0; i < static_cast<int>(Popups::Type::NumTypes); ++i)
    {
        names += (i ? ", " : "");
        names += Popups::TypeName(static_cast<Popups::Type>(i));
    }
    return names;
}

// Parses one command line into `step`; returns why it is bad, or nothing.
std::string ParseLine(std::string_view line, UIScript::Step& step)
{
    using Command = UIScript::Command;
    LineReader reader{line};
    // An unclosed quote at the start gives an empty name, which then fails as an unknown command.
    const std::string name = reader.Word().value_or("");
    int command = -1;
    for (size_t i = 0; i < std::size(COMMAND_NAMES); ++i)
    {
        if (name == COMMAND_NAMES[i])
        {
            command = static_cast<int>(i);
        }
    }
    if (command < 0)
    {
        return Concat("unknown command '", name, "'");
    }
    step.command = static_cast<Command>(command);
    // Built before the arguments are read so that the messages below can quote it. A new command
    // needs an entry here as well as a case in the parsing switch.
    const std::string usage = [&]() -> std::string
    {
        switch (step.command)
        {
        case Command::Wait:
            return "wait SECONDS";
        case Command::WaitScreen:
            return "wait-screen SCREEN [SECONDS]";
        case Command::WaitPopup:
            return "wait-popup POPUP [SECONDS]";
        case Command::Click:
            return "click PATH";
        case Command::ClickText:
            return "click-text TEXT";
        case Command::Press:
            return "press PATH SECONDS";
        case Command::Key:
            return "key NAME [down|up]";
        case Command::ExpectText:
            return "expect-text PATH TEXT";
        case Command::Screenshot:
            return "screenshot FILE";
        case Command::Dump:
            return "dump";
        case Command::Focus:
            return "focus in|out";
        case Command::NumCommands:
            break;
        }
        return "";
    }();
    // Writes `out` only when the word is a valid number; otherwise it returns the message and
    // leaves the value as it was.
    auto seconds = [&](const std::optional<std::string>& word, float& out) -> std::string
    {
        if (!word)
        {
            return Concat("missing seconds (", usage, ")");
        }
        const auto value = ParseSeconds(*word);
        if (!value)
        {
            return Concat("bad seconds '", *word, "': expected a number of seconds, 0 or more");
        }
        out = *value;
        return {};
    };
    // Treats an empty quoted word like a missing one, so "" cannot stand in for a name or path.
    auto requiredWord = [&]() -> std::optional<std::string>
    {
        auto word = reader.Word();
        return word && !word->empty() ? word : std::nullopt;
    };

    std::string error;
    switch (step.command)
    {
    case Command::Wait:
        error = seconds(reader.Word(), step.seconds);
        break;
    case Command::WaitScreen:
    case Command::WaitPopup:
    {
        const bool screen = step.command == Command::WaitScreen;
        const auto target = requiredWord();
        if (!target)
        {
            return Concat("missing ", screen ? "screen" : "popup", " name (", usage, ")");
        }
        step.text = *target;
        // The two lookups signal failure differently: screens give NumScreens, popups give -1.
        // Each is tested separately below, and step.value then holds the enum number.
        step.value =
            screen ? static_cast<int>(UIController::ScreenTypeFromName(*target)) : PopupTypeFromName(*target);
        if (screen && step.value == static_cast<int>(UIController::ScreenType::NumScreens))
        {
            return Concat("unknown screen '", *target, "' (one of ", ScreenNameList(), ")");
        }
        if (!screen && step.value < 0)
        {
            return Concat("unknown popup '", *target, "' (one of ", PopupNameList(), ")");
        }
        // The default goes in first and is replaced only if the line gives a time of its own.
        step.seconds = UIScript::DEFAULT_WAIT_TIMEOUT;
        if (!reader.AtEnd())
        {
            error = seconds(reader.Word(), step.seconds);
        }
        break;
    }
    case Command::Click:
    case Command::Press:
    case Command::Screenshot:
    {
        const auto word = requiredWord();
        if (!word)
        {
            return Concat("missing ", step.command == Command::Screenshot ? "file" : "path", " (", usage,
                          ")");
        }
        // One word only, so a path containing spaces has to be quoted; an unquoted second part
        // ends up as bad seconds or as unexpected text.
        step.path = *word;
        if (step.command == Command::Press)
        {
            error = seconds(reader.Word(), step.seconds);
        }
        break;
    }
    case Command::ClickText:
        // Takes the rest of the line, so the text may contain spaces without quotes.
        step.text = reader.Rest();
        if (step.text.empty())
        {
            return Concat("missing text (", usage, ")");
        }
        break;
    case Command::ExpectText:
    {
        const auto word = requiredWord();
        // Read after the path, since Rest empties the reader: expect-text HUD/Title "Level 1"
        // gives the path HUD/Title and the text Level 1. If both are missing, the path is the one
        // reported.
        step.text = reader.Rest();
        if (!word || step.text.empty())
        {
            return Concat("missing ", word ? "text" : "path", " (", usage, ")");
        }
        step.path = *word;
        break;
    }
    case Command::Key:
    {
        const auto word = requiredWord();
        if (!word)
        {
            return Concat("missing key name (", usage, ")");
        }
        step.text = *word;
        step.key = UIScript::KeyFromName(*word);
        if (step.key == Key::None)
        {
            return Concat("unknown key '", *word, "'");
        }
        // The action is optional; without one step.keyAction keeps its initial value.
        if (const auto action = reader.Word())
        {
            if (*action == "down")
            {
                step.keyAction = UIScript::KeyAction::Down;
            }
            else if (*action == "up")
            {
                step.keyAction = UIScript::KeyAction::Up;
            }
            else
            {
                return Concat("bad key action '", *action, "': expected down or up");
            }
        }
        break;
    }
    case Command::Focus:
    {
        const auto word = requiredWord();
        if (!word || (*word != "in" && *word != "out"))
        {
            return Concat("expected in or out (", usage, ")");
        }
        step.focused = *word == "in";
        break;
    }
    case Command::Dump:
    case Command::NumCommands:
        break;
    }
    // Catches surplus words for every command, including dump, which reads no arguments. It also
    // reports an optional argument with an open quote: in key A "down the action is read as
    // absent, but its text is still in the reader.
    if (error.empty() && !reader.AtEnd())
    {
        error = Concat("unexpected '", reader.Rest(), "' after the command (", usage, ")");
    }
    return error;
}

} // namespace

UIScript UIScript::Parse(std::string_view text)
{
    UIScript script;
    int lineNumber = 0;
    while (!text.empty())
    {
        // Counted before blank lines and comments are skipped, so the number matches the line in
        // the script file.
        ++lineNumber;
        const size_t newline = text.find('\n');
        // On a last line without a newline, `newline` is npos and substr takes all that is left.
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        // Drops the carriage return of files with CRLF line ends, which would otherwise stick to
        // the last word.
        if (!line.empty() && line.back() == '\r')
        {
            line.remove_suffix(1);
        }
        LineReader probe{line};
        // AtEnd has already skipped the indentation, so front() is the first visible character. A
        // # later in the line is part of the arguments, not a comment.
        if (probe.AtEnd() || probe.rest.front() == '#')
        {
            continue;
        }
        Step step;
        step.line = lineNumber;
        std::string error = ParseLine(probe.rest, step);
        if (!error.empty())
        {
            // The steps parsed so far are dropped, so a script with an error holds no steps that
            // could run in part.
            script.m_steps.clear();
            script.m_errorLine = lineNumber;
            script.m_error = std::move(error);
            return script;
        }
        script.m_steps.push_back(std::move(step));
    }
    return script;
}

UIScript UIScript::Load(const std::filesystem::path& path)
{
    const auto bytes = ReadFileBytes(path);
    if (!bytes)
    {
        UIScript script;
        // There is no line to blame here, so only the message is set.
        script.m_error = Concat("cannot read the script ", path.string());
        return script;
    }
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

// Tries the name table first, then single letters and digits, then Digit0 to Digit9 and F1 to F12.
// Table names are case-sensitive; single letters work in either case.
Key UIScript::KeyFromName(std::string_view name)
{
    for (const KeyName& entry : KEY_NAMES)
    {
        if (name == entry.name)
        {
            return entry.key;
        }
    }
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
    {
        // Relies on the Key enumerators running in unbroken order from A, as the digit and
        // function key branches do from Digit0 and F1. For example, "C" gives Key::A + 2.
        return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'A'));
    }
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
    {
        return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'a'));
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (name[0] - '0'));
    }
    if (name.size() == 6 && name.substr(0, 5) == "Digit" && name[5] >= '0' && name[5] <= '9')
    {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (name[5] - '0'));
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F')
    {
        int n = 0;
        auto [ptr, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
        // "F10" parses to 10 and gives Key::F1 + 9. "F0", "F13" and "F1x" fall through to
        // Key::None, which ParseLine reports as an unknown key.
        if (ec == std::errc() && ptr == name.data() + name.size() && n >= 1 && n <= 12)
        {
            return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
        }
    }
    return Key::None;
}

const char* UIScript::CommandName(Command command)
{
    const auto i = static_cast<size_t>(command);
    // NumCommands equals the table size, so it and any larger value give "?" instead of reading
    // past the end.
    return i < std::size(COMMAND_NAMES) ? COMMAND_NAMES[i] : "?";
}

} // namespace tw
