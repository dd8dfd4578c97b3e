#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace tw::test
{

// One run of the shipped game binary (TUMBLEWORKS_BINARY, which the test target defines) under
// the offscreen video driver and a silent audio device, driven by a UI script: the script is
// written into `dir`, the data folder is `dir`/data, so runs with the same `dir` see each other's
// settings and progress. An empty script runs the game without one (a replay, say). `arguments`
// are added to the command line as they are; `environment` sets variables for the run after the
// defaults, so it may also replace them (the locale, the video driver and its display).
struct GameBinaryRun
{
    // Name and value; the value may be empty, which sets the variable to nothing.
    using Environment = std::vector<std::pair<std::string, std::string>>;

    int exitCode = -1;
    std::string output; // stdout and stderr together

    static GameBinaryRun Run(const std::filesystem::path& dir, const std::string& script,
                             const std::string& arguments = "--size 640x360",
                             const Environment& environment = {})
    {
        std::string command = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null";
        for (const auto& [name, value] : environment)
        {
            command += " " + name + "=" + Quoted(value);
        }
        command += " " + Quoted(TUMBLEWORKS_BINARY) + " " + arguments;
        if (!script.empty())
        {
            const std::filesystem::path file = dir / "test.uiscript";
            std::ofstream(file) << script;
            command += " --ui-script " + Quoted(file.string());
        }
        command += " --data-dir " + Quoted((dir / "data").string()) + " 2>&1";
        GameBinaryRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr)
        {
            return run;
        }
        std::array<char, 4096> buffer{};
        while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
        {
            run.output += buffer.data();
        }
        const int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    bool Says(const std::string& text) const { return output.find(text) != std::string::npos; }
    int Count(const std::string& text) const
    {
        int count = 0;
        for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
        {
            ++count;
        }
        return count;
    }

private:
    // `text` as one word for the shell, whatever it holds.
    static std::string Quoted(const std::string& text)
    {
        std::string quoted = "'";
        for (const char c : text)
        {
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        }
        return quoted + "'";
    }
};

} // namespace tw::test
