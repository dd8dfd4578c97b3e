/*
 * Converts a recorded run between the Replay struct and its JSON file. Load checks the file's size
 * and hands the text to Parse, which validates field by field and gives up at the first problem;
 * Save writes what ToJson produces. Failures are reported through the return value and the error
 * string. The action and button words are spelled out on both the reading and the writing side, so
 * a change to one needs the same change to the other.
 */
#include "game/Replay.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tw
{

namespace
{
using Json = nlohmann::json;

// These words must match the ones Parse compares against, or a saved replay could not be loaded
// again.
const char* ActionName(ReplayEvent::Action action)
{
    switch (action)
    {
    case ReplayEvent::Action::Press:
        return "press";
    case ReplayEvent::Action::Release:
        return "release";
    case ReplayEvent::Action::Toggle:
        return "toggle";
    case ReplayEvent::Action::Tap:
        return "tap";
    }
    // Reached just for a value outside the enum; the switch has no default, which lets compilers
    // warn when a new action is not handled.
    return "press";
}
} // namespace

std::optional<Replay> Replay::Parse(std::string_view text, std::string_view source, std::string& error)
{
    // Sets the caller's error and yields the empty result in one step, so a check can simply
    // return fail(...).
    auto fail = [&](const std::string& what) -> std::optional<Replay>
    {
        error = std::string(source) + ": " + what;
        return std::nullopt;
    };
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check catches together with valid JSON that is not an object.
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object())
    {
        return fail("not a replay (not a JSON object)");
    }
    if (!j.contains("format") || !j["format"].is_number_integer())
    {
        return fail("not a replay (no format version)");
    }
    // The version is checked before the other fields, so a file in another format is reported as
    // such and not as lacking something.
    if (j["format"].get<int>() != FORMAT_VERSION)
    {
        return fail("made for replay format " + std::to_string(j["format"].get<int>()) +
                    "; this build reads format " + std::to_string(FORMAT_VERSION));
    }
    if (!j.contains("level") || !j["level"].is_string() || j["level"].get<std::string>().empty())
    {
        return fail("names no level");
    }
    if (!j.contains("events") || !j["events"].is_array())
    {
        return fail("has no event list");
    }
    Replay replay;
    replay.level = j["level"].get<std::string>();
    // Starting at 0 means a negative first step is refused by the same test that keeps the events
    // in order.
    int lastStep = 0;
    for (size_t i = 0; i < j["events"].size(); ++i)
    {
        const Json& e = j["events"][i];
        // Counted from 1 for the reader: the entry at index 0 is reported as "event 1".
        const std::string where = "event " + std::to_string(i + 1);
        if (!e.is_object() || !e.contains("step") || !e["step"].is_number_integer() ||
            !e.contains("action") || !e["action"].is_string())
        {
            return fail(where + " needs a whole-number step and an action");
        }
        ReplayEvent event;
        event.step = e["step"].get<int>();
        // Equal steps are accepted and keep their file order. Steps 240, 240, 300 pass, while 240
        // followed by 200 is refused. Playback relies on this order, as it looks no further than
        // the next event.
        if (event.step < lastStep)
        {
            return fail(where + " goes back in time (step " + std::to_string(event.step) + " after " +
                        std::to_string(lastStep) + ")");
        }
        lastStep = event.step;
        const std::string action = e["action"].get<std::string>();
        if (action == "press" || action == "release")
        {
            event.action = action == "press" ? ReplayEvent::Action::Press : ReplayEvent::Action::Release;
            // A missing button becomes an empty string and fails the comparison below, so absent
            // and unknown names get the same message.
            const std::string button = e.value("button", std::string());
            if (button != "Red" && button != "Blue")
            {
                return fail(where + " needs a button, Red or Blue");
            }
            event.red = button == "Red";
        }
        else if (action == "toggle")
        {
            event.action = ReplayEvent::Action::Toggle;
            if (!e.contains("element") || !e["element"].is_string() ||
                e["element"].get<std::string>().empty())
            {
                return fail(where + " needs the element it recolours");
            }
            event.element = e["element"].get<std::string>();
        }
        else if (action == "tap")
        {
            event.action = ReplayEvent::Action::Tap;
        }
        else
        {
            return fail(where + " has an unknown action '" + action + "'");
        }
        replay.events.push_back(std::move(event));
    }
    // The tutorial and the result are optional; leaving one out keeps the struct's empty default.
    if (j.contains("tutorial"))
    {
        if (!j["tutorial"].is_string())
        {
            return fail("names its tutorial with something other than a string");
        }
        replay.tutorial = j["tutorial"].get<std::string>();
    }
    if (j.contains("result"))
    {
        const Json& r = j["result"];
        if (!r.is_object() || !r.contains("outcome") || !r["outcome"].is_string() ||
            !r.contains("time_left") || !r["time_left"].is_number())
        {
            return fail("has a malformed result");
        }
        const std::string outcome = r["outcome"].get<std::string>();
        if (outcome != "success" && outcome != "fail")
        {
            return fail("has an unknown outcome '" + outcome + "'");
        }
        // The medal may be absent, in which case it stays empty; outcome and time_left are
        // required once a result is present.
        replay.result =
            ReplayResult{outcome == "success", r["time_left"].get<float>(), r.value("medal", std::string())};
    }
    return replay;
}

std::optional<Replay> Replay::Load(const std::filesystem::path& path, std::string& error)
{
    // The error_code overload reports a missing or unreadable file through ec instead of throwing.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
    {
        error = path.string() + ": cannot read the replay (" + ec.message() + ")";
        return std::nullopt;
    }
    // Tested before anything is read, so an oversized file is not pulled into memory. The limit
    // works out at 4,194,304 bytes, and a file of exactly that size is accepted.
    if (size > MAX_FILE_BYTES)
    {
        error = path.string() + ": too large to be a replay";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.string(), error);
}

std::string Replay::ToJson() const
{
    Json j;
    j["format"] = FORMAT_VERSION;
    j["level"] = level;
    j["events"] = Json::array();
    for (const auto& e : events)
    {
        Json event = {{"step", e.step}, {"action", ActionName(e.action)}};
        // A toggle carries its element, a press or release its button, and a tap just the step and
        // action.
        if (e.action == ReplayEvent::Action::Toggle)
        {
            event["element"] = e.element;
        }
        else if (e.action != ReplayEvent::Action::Tap)
        {
            event["button"] = e.red ? "Red" : "Blue";
        }
        j["events"].push_back(std::move(event));
    }
    if (!tutorial.empty())
    {
        j["tutorial"] = tutorial;
    }
    if (result)
    {
        char seconds[32];
        // Rounding through text gives a short decimal in the file. The float 12.37 widened
        // directly to double would print as roughly 12.3699999, whereas "12.37" read back as a
        // double prints as 12.37.
        std::snprintf(seconds, sizeof(seconds), "%.2f", result->timeLeft);
        j["result"] = {{"outcome", result->success ? "success" : "fail"},
                       {"time_left", std::stod(seconds)},
                       {"medal", result->medal}};
    }
    return j.dump(2) + "\n";
}

bool Replay::Save(const std::filesystem::path& path, std::string& error) const
{
    // Written beside the target and renamed over it, so a crash never leaves half a replay.
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
        {
            error = path.string() + ": cannot write the replay";
            return false;
        }
        out << ToJson();
        // The stream buffers its output, so a full disk may not show until the flush; it is
        // checked before the old file is replaced.
        if (!out.flush())
        {
            error = path.string() + ": cannot write the replay";
            return false;
        }
    }
    // The stream was closed at the end of the block above, which matters because some platforms
    // refuse to rename an open file.
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec)
    {
        // The message is built before the clean-up because remove overwrites ec.
        error = path.string() + ": cannot write the replay (" + ec.message() + ")";
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace tw
