// Area-0 levels played by the shipped game binary: every shipped replay wins its level headless
// with the result it recorded, and every level's game view renders a contraption (not an empty or
// black frame). The binary runs as a subprocess so each level gets a fresh process, as players do.
#include "platform/core/Log.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

// A private copy of the PNG reader for this test (the render library keeps its own static).
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace
{

namespace fs = std::filesystem;

// The levels of area 0 that ship so far, each with a replay under assets/Replays.
const std::array<const char*, 6> LEVELS = {"L01_01", "L01_02", "L01_03", "L01_04", "L01_05", "L01_06"};
// Physics runs differ by a few hundredths between optimisation levels (the replays are recorded on
// the debug build); the outcome and the medal must not.
constexpr float TIME_LEFT_TOLERANCE = 1.0f;

struct RunOutput
{
    int exitCode = -1;
    std::string text;
};

RunOutput RunGame(const std::string& arguments, const std::string& environment = "")
{
    const fs::path dataDir = fs::temp_directory_path() / "tw-content-tests";
    fs::create_directories(dataDir);
    const std::string command = environment + " \"" + TUMBLEWORKS_BINARY + "\" " + arguments +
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

class LevelContentTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(LevelContentTest, ShippedReplayWinsWithItsRecordedResult)
{
    const std::string level = GetParam();
    const fs::path replayFile = fs::path(TUMBLEWORKS_SOURCE_ASSETS) / "Replays" / (level + ".replay.json");
    std::ifstream in(replayFile);
    ASSERT_TRUE(in) << replayFile << " is missing: every level ships a winning replay";
    const nlohmann::json replay = nlohmann::json::parse(in);
    ASSERT_EQ(replay.at("level").get<std::string>(), level);
    const auto& recorded = replay.at("result");
    ASSERT_EQ(recorded.at("outcome").get<std::string>(), "success") << "a shipped replay wins its level";

    const RunOutput run =
        RunGame(tw::Concat("--headless --frames 8000 --replay \"", replayFile.string(), "\""));
    // The result line: "level <scene> <success|fail> time_left=<seconds> medal=<medal>".
    const size_t at = run.text.find("level " + level + " ");
    ASSERT_NE(at, std::string::npos) << "the level never ended:\n" << run.text;
    std::istringstream line(run.text.substr(at, run.text.find('\n', at) - at));
    std::string word, scene, outcome, timeLeft, medal;
    line >> word >> scene >> outcome >> timeLeft >> medal;
    ASSERT_EQ(timeLeft.rfind("time_left=", 0), 0u) << run.text;
    ASSERT_EQ(medal.rfind("medal=", 0), 0u) << run.text;
    EXPECT_EQ(outcome, "success") << run.text;
    EXPECT_NEAR(std::stof(timeLeft.substr(10)), recorded.at("time_left").get<float>(), TIME_LEFT_TOLERANCE)
        << run.text;
    EXPECT_EQ(medal.substr(6), recorded.at("medal").get<std::string>()) << run.text;
}

TEST_P(LevelContentTest, GameViewShowsTheContraption)
{
    const std::string level = GetParam();
    const fs::path png = fs::temp_directory_path() / ("tw-content-" + level + ".png");
    fs::remove(png);
    // 300 frames: the glide from the intro view has ended and play is under way.
    const RunOutput run = RunGame(
        tw::Concat("--level ", level, " --frames 330 --size 640x360 --screenshot \"", png.string(), "\""),
        "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null");
    ASSERT_EQ(run.exitCode, 0) << run.text;
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(png.string().c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << png << " was not written";
    double sum = 0.0;
    double sumSquares = 0.0;
    const long count = static_cast<long>(width) * height * 3;
    for (long i = 0; i < count; ++i)
    {
        sum += pixels[i];
        sumSquares += static_cast<double>(pixels[i]) * pixels[i];
    }
    stbi_image_free(pixels);
    const double mean = sum / static_cast<double>(count);
    const double variance = sumSquares / static_cast<double>(count) - mean * mean;
    EXPECT_GT(mean, 20.0) << "a black frame";
    // A flat clear colour has none; the backdrop alone, lit, has little; the contraption adds edges.
    EXPECT_GT(std::sqrt(variance), 12.0) << "an empty frame";
}

INSTANTIATE_TEST_SUITE_P(Area0, LevelContentTest, ::testing::ValuesIn(LEVELS),
                         [](const ::testing::TestParamInfo<const char*>& param)
                         { return std::string(param.param); });

// Areas 4 to 6: portals, cannons and gravity fields.
const std::array<const char*, 6> PORTAL_CANNON_FIELD_LEVELS = {"L05_01", "L05_02", "L05_03",
                                                               "L05_04", "L05_05", "L05_06"};
INSTANTIATE_TEST_SUITE_P(Areas4To6, LevelContentTest, ::testing::ValuesIn(PORTAL_CANNON_FIELD_LEVELS),
                         [](const ::testing::TestParamInfo<const char*>& param)
                         { return std::string(param.param); });

} // namespace
