#pragma once

#include "platform/math/Rect.h"

#include <optional>
#include <string>
#include <vector>

namespace tw
{

// What the binary was asked to do. Every flag is optional; see UsageText().
struct AppOptions
{
    std::string level;       // --level NAME: start that scene by itself
    bool headless = false;   // --headless
    float dt = 1.0f / 60.0f; // --dt S: frame time of headless runs
    int frames = -1;         // --frames N: stop after N frames (-1: run until quit)
    std::string record;      // --record FILE
    std::string replay;      // --replay FILE
    std::string screenshot;  // --screenshot FILE
    enum class WindowMode
    {
        Default,
        Windowed,
        Fullscreen
    } windowMode = WindowMode::Default;
    int width = 0; // --size WxH
    int height = 0;
    std::string dataDir;          // --data-dir DIR
    std::string link;             // --link URL
    std::string deviceModel;      // --device-model S
    std::optional<Rect> safeArea; // --safe-area X,Y,W,H
    std::string logLevel;         // --log-level info|warning|error
    bool developerPanel = false;  // --developer-panel: open the developer panel from the start
    bool stateHashes = false;     // --state-hashes: log a hash of every body's state each second
    bool watch = false;           // --watch: reload the --level scene when its content changes
    std::string uiScript;         // --ui-script FILE: drive the UI by a script after the boot
    bool achievements = false;    // --achievements: print each achievement's progress and exit
    std::string recordVideo;      // --record-video FILE: record the run to a video clip
    std::string language;         // --language NAME: the language of this run (a name or a code)
    enum class ARSim
    {
        Off,
        Allow, // --ar-sim: AR on the simulated session
        Deny   // --ar-sim=deny: the same, with the camera permission refused
    } arSim = ARSim::Off;
    bool help = false;
    bool version = false;
};

struct CommandLineResult
{
    AppOptions options;
    std::string error; // empty when the command line was understood
};

// Parses argv (without argv[0]). Never throws; the first problem is reported in `error`.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

} // namespace tw
