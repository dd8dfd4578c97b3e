/*
 * Turns the program's arguments into an AppOptions or an error text. ParseCommandLine walks the
 * list once from left to right, taking the following argument for options that need a value, and
 * checks combinations after the walk. A bad value stops the walk at once, so the options may then
 * be half filled and the caller has to look at the error first. Numbers go through strict helpers
 * that accept a string only as a whole.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace tw
{

namespace
{
bool ParseInt(const std::string& s, int& out)
{
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    // Both tests are needed: from_chars stops at the first character it cannot use, so "12x"
    // yields 12 without an error but leaves ptr short of the end. An empty string fails through
    // ec.
    return ec == std::errc() && ptr == end;
}

bool ParseFloat(const std::string& s, float& out)
{
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    // from_chars also accepts "inf" and "nan", which isfinite turns away; a range check such as
    // v[2] < 0 in ParseRect would let a NaN through.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// "X,Y,W,H" with non-negative sizes.
bool ParseRect(const std::string& s, Rect& out)
{
    float v[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i)
    {
        const size_t comma = s.find(',', start);
        const bool last = i == 3;
        // A comma must follow each of the first three parts and none may follow the fourth.
        // "1,2,3" fails at i = 2, where the comma is missing, and "1,2,3,4,5" fails at i = 3,
        // where there is one too many.
        if (last != (comma == std::string::npos))
        {
            return false;
        }
        if (!ParseFloat(s.substr(start, last ? std::string::npos : comma - start), v[i]))
        {
            return false;
        }
        // After the fourth part comma is npos and this wraps to 0, which has no effect because the
        // loop ends there.
        start = comma + 1;
    }
    if (v[2] < 0 || v[3] < 0)
    {
        return false;
    }
    // Written only now, so a failed parse leaves the caller's rectangle as it was.
    out = {v[0], v[1], v[2], v[3]};
    return true;
}
} // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args)
{
    CommandLineResult result;
    AppOptions& o = result.options;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& flag = args[i];
        // Moves i on to the value, so the loop's own step then passes over it. The next argument
        // is taken whatever it looks like: --frames -5 reads -5 as the value, and the range check
        // then refuses it. flag still refers to the option's own argument, so the messages name
        // the option.
        auto value = [&](std::string& out) -> bool
        {
            if (i + 1 >= args.size())
            {
                result.error = flag + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (flag == "--help" || flag == "-h")
        {
            // Parsing goes on after --help, so a wrong argument later in the list still sets the
            // error.
            o.help = true;
        }
        else if (flag == "--version")
        {
            o.version = true;
        }
        else if (flag == "--achievements")
        {
            o.achievements = true;
        }
        else if (flag == "--headless")
        {
            o.headless = true;
        }
        else if (flag == "--developer-panel")
        {
            o.developerPanel = true;
        }
        else if (flag == "--ar-sim" || flag == "--ar-sim=allow")
        {
            o.arSim = AppOptions::ARSim::Allow;
        }
        else if (flag == "--ar-sim=deny")
        {
            o.arSim = AppOptions::ARSim::Deny;
        }
        else if (flag == "--watch")
        {
            o.watch = true;
        }
        else if (flag == "--windowed")
        {
            o.windowMode = AppOptions::WindowMode::Windowed;
        }
        else if (flag == "--fullscreen")
        {
            o.windowMode = AppOptions::WindowMode::Fullscreen;
        }
        else if (flag == "--level" || flag == "--record" || flag == "--replay" || flag == "--screenshot" ||
                 flag == "--data-dir" || flag == "--link" || flag == "--device-model" ||
                 flag == "--ui-script" || flag == "--record-video" || flag == "--language")
        {
            if (!value(v))
            {
                return result;
            }
            if (v.empty())
            {
                result.error = flag + " needs a non-empty value";
                return result;
            }
            // Paired by position with the names below, so both arrays need the same order:
            // --record-video is at index 8 in both. A new option of this kind goes into both
            // arrays and into the condition above.
            std::string* targets[] = {&o.level, &o.record,      &o.replay,   &o.screenshot,  &o.dataDir,
                                      &o.link,  &o.deviceModel, &o.uiScript, &o.recordVideo, &o.language};
            const char* names[] = {"--level",        "--record",  "--replay",       "--screenshot",
                                   "--data-dir",     "--link",    "--device-model", "--ui-script",
                                   "--record-video", "--language"};
            for (size_t k = 0; k < std::size(names); ++k)
            {
                if (flag == names[k])
                {
                    *targets[k] = v;
                }
            }
        }
        else if (flag == "--frames")
        {
            if (!value(v))
            {
                return result;
            }
            // Negative counts are refused because the frame loops in Application read them as no
            // limit.
            if (!ParseInt(v, o.frames) || o.frames < 0)
            {
                result.error = "--frames expects a whole number of frames, got '" + v + "'";
                return result;
            }
        }
        else if (flag == "--dt")
        {
            if (!value(v))
            {
                return result;
            }
            // Zero is excluded because Application divides 1 by dt to get a clip's frame rate.
            if (!ParseFloat(v, o.dt) || o.dt <= 0.0f || o.dt > 1.0f)
            {
                result.error = "--dt expects seconds per frame in (0, 1], got '" + v + "'";
                return result;
            }
        }
        else if (flag == "--size")
        {
            if (!value(v))
            {
                return result;
            }
            const size_t x = v.find('x');
            // For "1280x720" the x is at index 4, which gives "1280" and "720". npos is tested
            // first, since adding 1 to it would wrap to 0. Both sides must lie between 64 and
            // 16384.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), o.width) ||
                !ParseInt(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 || o.width > 16384 ||
                o.height > 16384)
            {
                result.error = "--size expects WxH (for instance 1280x720), got '" + v + "'";
                return result;
            }
        }
        else if (flag == "--safe-area")
        {
            if (!value(v))
            {
                return result;
            }
            Rect r;
            if (!ParseRect(v, r))
            {
                result.error = "--safe-area expects X,Y,W,H in pixels, got '" + v + "'";
                return result;
            }
            o.safeArea = r;
        }
        else if (flag == "--state-hashes")
        {
            o.stateHashes = true;
        }
        else if (flag == "--log-level")
        {
            if (!value(v))
            {
                return result;
            }
            if (v != "info" && v != "warning" && v != "error")
            {
                result.error = "--log-level expects info, warning or error, got '" + v + "'";
                return result;
            }
            o.logLevel = v;
        }
        else
        {
            result.error = "unknown option '" + flag + "' (see --help)";
            return result;
        }
    }
    // Tested after the walk so that the order of the options does not matter. The chain reports
    // the first conflict it meets, so a command line with two conflicts names one.
    if (!o.record.empty() && !o.replay.empty())
    {
        result.error = "--record and --replay cannot be used together";
    }
    else if (o.watch && (o.level.empty() || !o.replay.empty()))
    {
        result.error = "--watch needs --level and no --replay: it reloads the level it started";
    }
    else if (!o.recordVideo.empty() && o.headless)
    {
        result.error = "--record-video needs a renderer: drop --headless (SDL_VIDEODRIVER=offscreen renders "
                       "without a display)";
    }
    return result;
}

std::string UsageText()
{
    // The adjacent literals join into one string, so each line needs its own newline. This list is
    // separate from the parser, and a new option has to be added to both.
    return "Usage: tumbleworks [options]\n"
           "  --level NAME            start that level scene by itself\n"
           "  --headless              no window, GPU or sound device; frames advance by --dt\n"
           "  --dt S                  seconds per headless frame (default 1/60)\n"
           "  --frames N              stop after N frames\n"
           "  --record FILE           record the player's input to a replay\n"
           "  --replay FILE           play a replay back\n"
           "  --screenshot FILE       write a PNG of the last frame before exiting\n"
           "  --windowed, --fullscreen, --size WxH   window mode\n"
           "  --data-dir DIR          where the settings, replays, screenshots and log live\n"
           "  --link URL              the deep link the game was opened with\n"
           "  --device-model S        the device model to report\n"
           "  --safe-area X,Y,W,H     the safe area to report, in pixels\n"
           "  --log-level LEVEL       info, warning or error\n"
           "  --developer-panel       open the developer panel (F1 toggles it)\n"
           "  --state-hashes          log a hash of every body's state after each second of physics\n"
           "  --watch                 with --level: reload the level when its scene, templates,\n"
           "                          materials or data change on disk (authoring)\n"
           "  --ui-script FILE        after the boot, run the UI commands in FILE (wait, wait-screen,\n"
           "                          wait-popup, click, click-text, press, key, expect-text,\n"
           "                          screenshot, dump); exits 0 when every line passed, else 1; with\n"
           "                          --replay its clicks and keys reach the game once the level ended\n"
           "  --language NAME         play this run in NAME, a language or its code (German, de,\n"
           "                          zh-Hant, ...); the stored choice is kept\n"
           "  --achievements          print each achievement's progress from the data folder and exit\n"
           "  --record-video FILE     record the run to a video clip (with --replay: render the replay)\n"
           "  --ar-sim[=deny]         AR on a simulated session filmed in a rendered room (deny: the\n"
           "                          camera permission is refused); W/A/S/D/Q/E and the middle mouse\n"
           "                          button move the device, L dims the room's light\n"
           "  --help, --version\n";
}

} // namespace tw
