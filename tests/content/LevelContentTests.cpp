// Shipped levels played by the game binary: every shipped replay wins its level headless
// with the result it recorded, and every level's game view renders a contraption (not an empty or
// black frame). The binary runs as a subprocess so each level gets a fresh process, as players do.
#include "platform/core/Log.h"

#include <algorithm>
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
#include <unistd.h>
#include <vector>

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

// The levels that ship so far, each with a replay under assets/Replays.
const std::array<const char*, 24> LEVELS = {"L01_01", "L01_02", "L01_03", "L01_04", "L01_05", "L01_06",
                                            "L02_01", "L02_02", "L02_03", "L02_04", "L02_05", "L02_06",
                                            "L03_01", "L03_02", "L03_03", "L03_04", "L03_05", "L03_06",
                                            "L04_01", "L04_02", "L04_03", "L04_04", "L04_05", "L04_06"};
// The game's build types run bit-identical simulations, so a replay ends exactly as recorded on
// any of them: the same time left, to the hundredth the result line prints.
constexpr const char* PRESETS[] = {"debug", "release", "sanitize"};

struct RunOutput
{
    int exitCode = -1;
    std::string text;
};

// This process's own scratch folder, removed at exit: test processes run side by side (and other
// work trees' suites with them), so a shared name lets one run delete another's screenshot or
// share its save data.
const fs::path& ScratchDirectory()
{
    static const fs::path directory = []
    {
        fs::path made = fs::temp_directory_path() / tw::Concat("tw-content-", getpid());
        fs::create_directories(made);
        std::atexit(
            []
            {
                std::error_code ignored;
                fs::remove_all(fs::temp_directory_path() / tw::Concat("tw-content-", getpid()), ignored);
            });
        return made;
    }();
    return directory;
}

RunOutput RunGame(const std::string& arguments, const std::string& environment = "",
                  const std::string& binary = TUMBLEWORKS_BINARY)
{
    const fs::path dataDir = ScratchDirectory() / "data";
    fs::create_directories(dataDir);
    const std::string command =
        environment + " \"" + binary + "\" " + arguments + " --data-dir \"" + dataDir.string() + "\" 2>&1";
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
    char recordedTimeLeft[32];
    std::snprintf(recordedTimeLeft, sizeof recordedTimeLeft, "%.2f", recorded.at("time_left").get<double>());
    EXPECT_EQ(timeLeft.substr(10), recordedTimeLeft) << run.text;
    EXPECT_EQ(medal.substr(6), recorded.at("medal").get<std::string>()) << run.text;
}

// The "state step=<n> hash=<h>" lines of a --state-hashes run, one per second of physics.
std::vector<std::string> StateHashes(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        if (const size_t at = line.find("state step="); at != std::string::npos)
        {
            lines.push_back(line.substr(at));
        }
    }
    return lines;
}

// The newest modification time among the game's sources: a binary older than that was built from
// another tree than this one and proves nothing about it.
fs::file_time_type NewestSource()
{
    fs::file_time_type newest = fs::file_time_type::min();
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TUMBLEWORKS_SOURCE_DIR) / "src"))
    {
        if (entry.is_regular_file())
        {
            newest = std::max(newest, entry.last_write_time());
        }
    }
    return newest;
}

TEST_P(LevelContentTest, ReplayGivesTheSameBodyStatesOnEveryBuildType)
{
    const std::string level = GetParam();
    const fs::path replayFile = fs::path(TUMBLEWORKS_SOURCE_ASSETS) / "Replays" / (level + ".replay.json");
    const fs::path self = fs::canonical(TUMBLEWORKS_BINARY);
    const fs::file_time_type newestSource = NewestSource();
    std::vector<fs::path> others;
    for (const char* preset : PRESETS)
    {
        const fs::path binary = fs::path(TUMBLEWORKS_SOURCE_DIR) / "build" / preset / "src/app/tumbleworks";
        std::error_code error;
        if (fs::exists(binary, error) && fs::canonical(binary, error) != self &&
            fs::last_write_time(binary, error) >= newestSource)
        {
            others.push_back(binary);
        }
    }
    if (others.empty())
    {
        GTEST_SKIP() << "no other build type's binary built from these sources (build the debug or release "
                        "preset to compare)";
    }
    const std::string arguments =
        tw::Concat("--headless --frames 8000 --state-hashes --replay \"", replayFile.string(), "\"");
    const std::vector<std::string> expected = StateHashes(RunGame(arguments).text);
    ASSERT_GT(expected.size(), 10u) << "a played level logs a hash every second";
    for (const fs::path& other : others)
    {
        const std::vector<std::string> actual = StateHashes(RunGame(arguments, "", other.string()).text);
        ASSERT_EQ(actual.size(), expected.size()) << other << " ran for another length of play";
        for (size_t i = 0; i < expected.size(); ++i)
        {
            ASSERT_EQ(actual[i], expected[i]) << other << " and " << self
                                              << " part ways in this second of play: every body's pose and "
                                                 "velocities must be bit-identical on every build type";
        }
    }
}

TEST_P(LevelContentTest, GameViewShowsTheContraption)
{
    const std::string level = GetParam();
    const fs::path png = ScratchDirectory() / (level + ".png");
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

nlohmann::json ReadAsset(const std::string& relative)
{
    std::ifstream in(fs::path(TUMBLEWORKS_SOURCE_ASSETS) / relative);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

// The level's scene data names the scene, has limits in the order the medals need, and a nickname
// that the English term table holds under NICKNAME_<scene> for the other languages to translate.
class SceneDataTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(SceneDataTest, IsCompleteAndNamed)
{
    const std::string level = GetParam();
    const nlohmann::json data = ReadAsset("Gameplay/SceneData/" + level + ".asset.json");
    ASSERT_TRUE(data.is_object()) << level << ": scene data missing or broken";
    const nlohmann::json& f = data.at("fields");
    EXPECT_EQ(f.at("m_scene").at("Name").get<std::string>(), level);
    const float limit = f.at("m_timeLimit").get<float>();
    const float gold = f.at("m_goldTimeLimit").get<float>();
    const float silver = f.at("m_silverTimeLimit").get<float>();
    const float bronze = f.at("m_bronzeTimeLimit").get<float>();
    EXPECT_TRUE(limit > gold && gold > silver && silver > bronze && bronze > 0.0f)
        << level << ": limits " << limit << " > " << gold << " > " << silver << " > " << bronze;
    const std::string nickname = f.at("m_nickName").get<std::string>();
    EXPECT_FALSE(nickname.empty()) << level;
    const nlohmann::json terms = ReadAsset("Localisation/English.terms.json");
    ASSERT_TRUE(terms.is_object());
    const std::string key = "NICKNAME_" + level;
    ASSERT_TRUE(terms.at("terms").contains(key)) << level << ": no term " << key;
    EXPECT_EQ(terms.at("terms").at(key).get<std::string>(), nickname) << level;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelContentTest, ::testing::ValuesIn(LEVELS),
                         [](const ::testing::TestParamInfo<const char*>& param)
                         { return std::string(param.param); });
INSTANTIATE_TEST_SUITE_P(Shipped, SceneDataTest, ::testing::ValuesIn(LEVELS),
                         [](const ::testing::TestParamInfo<const char*>& param)
                         { return std::string(param.param); });

// Areas 4 to 6: portals, cannons and gravity fields.
const std::array<const char*, 18> PORTAL_CANNON_FIELD_LEVELS = {
    "L05_01", "L05_02", "L05_03", "L05_04", "L05_05", "L05_06", "L06_01", "L06_02", "L06_03",
    "L06_04", "L06_05", "L06_06", "L07_01", "L07_02", "L07_03", "L07_04", "L07_05", "L07_06"};
INSTANTIATE_TEST_SUITE_P(Areas4To6, LevelContentTest, ::testing::ValuesIn(PORTAL_CANNON_FIELD_LEVELS),
                         [](const ::testing::TestParamInfo<const char*>& param)
                         { return std::string(param.param); });
INSTANTIATE_TEST_SUITE_P(Areas4To6, SceneDataTest, ::testing::ValuesIn(PORTAL_CANNON_FIELD_LEVELS),
                         [](const ::testing::TestParamInfo<const char*>& param)
                         { return std::string(param.param); });

} // namespace
