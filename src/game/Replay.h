#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tw
{

// A recorded run of one level: the player's RED/BLUE presses and releases and the elements
// recoloured by touch, each stamped with the fixed step (counted from the level's first frame)
// before which it takes effect, plus the result the run ended with. Files are JSON:
//   {"format": 1, "level": "L01_01", "events": [{"step": 240, "action": "press", "button": "Red"},
//    {"step": 300, "action": "toggle", "element": "Contraption/Flipper"}, {"step": 420, "action": "tap"}],
//    "tutorial": "Power", "result": {"outcome": "success", "time_left": 12.5, "medal": "Gold"}}
// "tutorial" names the tutorial the run showed after its countdown (absent: none showed, and a
// played-back run shows none either); "tap" is a tap on the tutorial message that shows.
struct ReplayEvent
{
    enum class Action
    {
        Press,
        Release,
        Toggle,
        Tap,
    };

    int step = 0;
    Action action = Action::Press;
    bool red = false;    // the button of a press or release: RED, else BLUE
    std::string element; // the recoloured element's path of names from its root (toggle)

    bool operator==(const ReplayEvent&) const = default;
};

struct ReplayResult
{
    bool success = false;
    float timeLeft = 0.0f;
    std::string medal;
};

struct Replay
{
    static constexpr int FORMAT_VERSION = 1;
    // Longest accepted replay file; anything bigger is not one of ours.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 4 * 1024 * 1024;

    std::string level;
    std::vector<ReplayEvent> events; // in step order
    std::string tutorial;            // the tutorial shown, by its stored name; empty for none
    std::optional<ReplayResult> result;

    // Reads a replay; on any problem returns nullopt and sets `error` to a sentence naming the file.
    static std::optional<Replay> Load(const std::filesystem::path& path, std::string& error);
    static std::optional<Replay> Parse(std::string_view text, std::string_view source, std::string& error);
    std::string ToJson() const;
    bool Save(const std::filesystem::path& path, std::string& error) const;
};

} // namespace tw
