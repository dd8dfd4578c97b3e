#include "support/TempDir.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace
{

namespace fs = std::filesystem;

struct RunOutput
{
    int exitCode = -1;
    std::string text;
};

RunOutput RunGame(const std::string& arguments, const fs::path& dataDir)
{
    const std::string command = std::string("\"") + TUMBLEWORKS_BINARY + "\" " + arguments +
                                " --data-dir \"" + dataDir.string() + "\" 2>&1";
    RunOutput out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
    {
        return out;
    }
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
    {
        out.text += buffer.data();
    }
    const int status = pclose(pipe);
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// A level run by itself on the simulated AR session stands on the room's floor and plays there as
// on the desktop: the shipped replay of the first level still wins it.
TEST(ARSimRun, TheFirstLevelsReplayWinsOnTheSimulatedFloor)
{
    tw::test::TempDir dir;
    const fs::path replay = fs::path(TUMBLEWORKS_SOURCE_DIR) / "assets" / "Replays" / "L01_01.replay.json";
    const RunOutput run = RunGame("--headless --ar-sim --replay \"" + replay.string() + "\"", dir.Path());
    EXPECT_EQ(run.exitCode, 0) << run.text;
    EXPECT_NE(run.text.find("ARSystemManager - Availability: Ready"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("AR: the level stands on the simulated floor"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("level L01_01 success"), std::string::npos) << run.text;
}

// Without --ar-sim the desktop has no AR: the boot checks and says so, and the level plays as ever.
TEST(ARSimRun, WithoutTheSimulatedSessionTheBootLogsNoSupport)
{
    tw::test::TempDir dir;
    const RunOutput run = RunGame("--headless --level L01_01 --frames 20", dir.Path());
    EXPECT_EQ(run.exitCode, 0) << run.text;
    const size_t checking = run.text.find("ARSystemManager - Checking availability: None");
    const size_t answer = run.text.find("ARSystemManager - Availability: Unsupported");
    ASSERT_NE(checking, std::string::npos) << run.text;
    ASSERT_NE(answer, std::string::npos) << run.text;
    EXPECT_LT(checking, answer);
    EXPECT_EQ(run.text.find("AR: the level stands"), std::string::npos);
}

} // namespace
