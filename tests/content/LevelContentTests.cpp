// Shipped levels played by the game binary: every shipped replay wins its level headless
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

// The levels that ship so far, each with a replay under assets/Replays.
const std::array<const char*, 23> LEVELS = {"L01_01", "L01_02", "L01_03", "L01_04", "L01_05", "L01_06",
                                            "L02_01", "L02_02", "L02_03", "L02_04", "L02_05", "L02_06",
                                            "L03_01", "L03_02", "L03_03", "L03_04", "L03_06", "L04_01",
                                            "L04_02", "L04_03", "L04_04", "L04_05", "L04_06"};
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
