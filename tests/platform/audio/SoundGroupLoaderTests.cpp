/*
 * Checks how sound group descriptors are turned from JSON into SoundGroupDesc values, first from
 * text, then from a folder, then from the shipped assets. Parse gives an empty optional and logs
 * one error for a bad descriptor, while LoadFolder leaves such a file out and returns the others.
 * LogCapture objects are created before the calls they observe, so the tests can check the
 * messages as well as the results. The last test reads real files and depends on the asset folder
 * being found.
 */
#include "Synthesiser.h"
#include "platform/audio/SoundGroupLoader.h"
#include "support/LogCapture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace tw
{
namespace
{

// Without the environment variable the path is relative, so the tests must then run from the
// folder that holds assets.
std::filesystem::path SourceAssets()
{
    const char* root = std::getenv("TUMBLEWORKS_ASSETS");
    return root != nullptr ? root : "assets";
}

TEST(SoundGroupLoader, ReadsEveryField)
{
    // The JSON carries no name: the second argument labels error messages, and the third becomes
    // the group's name.
    const auto desc = SoundGroupLoader::Parse(R"({
        "clips": ["Templates/Audio/Clips/A", "Templates/Audio/Clips/B"], "variation": "inTurn",
        "volume": 0.8, "pitch": 1.5, "pitchVariation": 0.1, "bus": "LevelFx", "voiceLimit": 6, "loop": true })",
                                              "Fan.group.json", "Fan");
    ASSERT_TRUE(desc.has_value());
    EXPECT_EQ(desc->name, "Fan");
    EXPECT_EQ(desc->clips, (std::vector<std::string>{"Templates/Audio/Clips/A", "Templates/Audio/Clips/B"}));
    EXPECT_EQ(desc->variation, SoundGroupDesc::Variation::InTurn);
    EXPECT_FLOAT_EQ(desc->volume, 0.8f);
    EXPECT_FLOAT_EQ(desc->pitch, 1.5f);
    EXPECT_FLOAT_EQ(desc->pitchVariation, 0.1f);
    EXPECT_EQ(desc->bus, "LevelFx");
    EXPECT_EQ(desc->voiceLimit, 6);
    EXPECT_TRUE(desc->loop);

    // Only clips is required. Left out, bus falls back to SFX and volume to 1.
    const auto minimal = SoundGroupLoader::Parse(R"({ "clips": ["X"] })", "Min.group.json", "Min");
    ASSERT_TRUE(minimal.has_value());
    EXPECT_EQ(minimal->bus, "SFX");
    EXPECT_FLOAT_EQ(minimal->volume, 1.0f);
}

TEST(SoundGroupLoader, RefusesBadDescriptorsWithTheFileAndTheFault)
{
    struct Case
    {
        const char* text;
        // Part of the expected message, enough to show that the right check refused the text.
        const char* fault;
    };
    const Case cases[] = {
        {"{ \"clips\": [", "not valid JSON"},
        {"[1, 2]", "JSON object"},
        {"{ \"volume\": 1 }", "\"clips\""},
        {"{ \"clips\": [] }", "\"clips\""},
        {"{ \"clips\": [3] }", "clip path"},
        {"{ \"clips\": [\"A\"], \"volume\": \"loud\" }", "\"volume\" must be a number"},
        {"{ \"clips\": [\"A\"], \"pitch\": 0 }", "\"pitch\" must be between"},
        {"{ \"clips\": [\"A\"], \"voiceLimit\": 2.5 }", "whole number"},
        {"{ \"clips\": [\"A\"], \"variation\": \"shuffle\" }", "\"variation\""},
        {"{ \"clips\": [\"A\"], \"bus\": \"\" }", "\"bus\""},
        {"{ \"clips\": [\"A\"], \"loop\": 1 }", "\"loop\""},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case keeps the count of exactly one error from including earlier
        // cases.
        test::LogCapture log;
        EXPECT_FALSE(SoundGroupLoader::Parse(c.text, "Bad.group.json", "Bad").has_value()) << c.text;
        ASSERT_EQ(log.Errors(), 1) << c.text;
        // rfind with start position 0 can only match at the very beginning, so this tests that the
        // message starts with the file name.
        EXPECT_EQ(log.Entries()[0].message.rfind("Bad.group.json: ", 0), 0u) << log.Entries()[0].message;
        EXPECT_NE(log.Entries()[0].message.find(c.fault), std::string::npos) << log.Entries()[0].message;
    }
}

TEST(SoundGroupLoader, FolderSkipsBadFilesAndKeepsTheRest)
{
    const auto dir = std::filesystem::temp_directory_path() / "tw_sound_group_loader";
    // The folder name is fixed, so leftovers from a run that stopped early must go first or they
    // would be loaded too.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Each temporary stream closes at the end of its statement, so the contents are on disk before
    // LoadFolder reads them.
    std::ofstream(dir / "Good.group.json") << R"({ "clips": ["A"] })";
    // Valid JSON but a bad descriptor: clips is a string where an array is needed.
    std::ofstream(dir / "Broken.group.json") << R"({ "clips": "A" })";
    std::ofstream(dir / "notes.txt") << "not a descriptor";
    test::LogCapture log;
    const auto groups = SoundGroupLoader::LoadFolder(dir);
    ASSERT_EQ(groups.size(), 1u);
    // The group's name is the file name without .group.json.
    EXPECT_EQ(groups[0].name, "Good");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken.group.json: "));
    std::filesystem::remove_all(dir);
}

// The shipped content: every sound group the game plays exists, loads, and names clips that have
// a synthesiser descriptor.
TEST(SoundGroupLoader, ShippedGroupsCoverTheGameAndNameRealClips)
{
    test::LogCapture log;
    std::vector<SoundGroupDesc> groups =
        SoundGroupLoader::LoadFolder(SourceAssets() / "Templates/Audio/SoundGroups");
    // Counted before the second folder is appended, so the 12 expected below covers SoundGroups
    // alone.
    const std::size_t levelGroups = groups.size();
    for (SoundGroupDesc& desc :
         SoundGroupLoader::LoadFolder(SourceAssets() / "Templates/Audio/AudioManagerGroups"))
    {
        groups.push_back(std::move(desc));
    }
    // The capture was opened before both loads, so a descriptor refused in either folder shows up
    // here.
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_EQ(levelGroups, 12u);

    std::set<std::string> names;
    for (const SoundGroupDesc& desc : groups)
    {
        names.insert(desc.name);
        for (const std::string& clip : desc.clips)
        {
            // The suffix is joined to the clip as a string before the path is built; the path's
            // own / operator would put a separator between them.
            EXPECT_TRUE(
                std::filesystem::exists(SourceAssets() / (clip + std::string(Synthesiser::FILE_SUFFIX))))
                << desc.name << " names " << clip;
        }
    }
    for (const char* name :
         {"Flipper", "FanSwoop", "Magnet", "Portal", "GravityPortal", "SpeedUpPortal", "Cannon",
          "ElementRotate", "ElementRotateBack", "ElementSlide", "ElementSlideBack", "BallOnFrictionPad",
          "BallCollision", "BallEmitted", "BallInGoal", "LevelComplete", "Pressed", "Locked", "Toggle"})
    {
        // A set holds a name at most once, so a count of 1 means that the group is present in one
        // of the two folders.
        EXPECT_EQ(names.count(name), 1u) << name;
    }
}

} // namespace
} // namespace tw
