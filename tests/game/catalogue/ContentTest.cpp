// The shipped content tree: every data asset parses, is of the class the catalogue says, and every
// reference in it names something that exists; the area, level and scene data follow the game's
// content rules (six levels per area, one scene per level, ordered medal limits).
#include "game/SRResources.h"
#include "game/SRScenes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace tw
{
namespace
{

namespace fs = std::filesystem;
using nlohmann::json;

// TUMBLEWORKS_ASSETS overrides the folder. Without it the path is the relative "assets", so the
// tests must then be started from the directory that holds that folder.
fs::path AssetRoot()
{
    const char* root = std::getenv("TUMBLEWORKS_ASSETS");
    return root != nullptr ? fs::path(root) : fs::path("assets");
}

class ContentTest : public testing::Test
{
protected:
    // Runs once before the first test of the suite and fills both maps, which the tests then only
    // read. A file that fails to parse does not stop the loading; the first test reports it by
    // path.
    static void SetUpTestSuite()
    {
        // The maps are static and outlive a run of the suite. emplace keeps an entry that is
        // already there, so a repeated run would otherwise hold on to old entries.
        s_entries.clear();
        s_assets.clear();
        for (const ResourceEntry& entry : SRResources::EntriesRecursive())
        {
            s_entries.emplace(std::string(entry.Path()), entry);
        }
        for (const ResourceEntry& entry : SRResources::GetContentsRecursive(AssetKind::DataAsset))
        {
            // Path and extension are joined with nothing between them, so the extension has to
            // bring its own leading dot.
            const fs::path file = AssetRoot() / (std::string(entry.Path()) + std::string(entry.Extension()));
            std::ifstream in(file);
            // With exceptions turned off, bad JSON gives a discarded value instead of a throw. A
            // file that cannot be opened reads as empty input and ends the same way, so both show
            // up later as a document that is not an object.
            s_assets[std::string(entry.Path())] = json::parse(in, nullptr, false);
        }
    }

    // at() throws for a path that is not a data asset, which fails the running test instead of
    // adding an empty document to the map.
    static const json& Asset(std::string_view path) { return s_assets.at(std::string(path)); }
    static const json& Fields(std::string_view path) { return Asset(path).at("fields"); }

    // Compares file names only, so the scene may lie at any depth below Scenes. Each call walks
    // the tree again until it finds a match.
    static bool SceneFileExists(const std::string& name)
    {
        for (const auto& file : fs::recursive_directory_iterator(AssetRoot() / "Scenes"))
        {
            if (file.path().filename() == name + ".scene.json")
            {
                return true;
            }
        }
        return false;
    }

    // Every string in a data asset that holds a "/" is a catalogue path; every {"Name": ...} object
    // is a scene reference. Both must name something that exists.
    static void CheckReferences(const std::string& asset, const json& value, const std::string& where)
    {
        if (value.is_string())
        {
            const std::string text = value.get<std::string>();
            if (text.find('/') != std::string::npos)
            {
                // Looked up among entries of every kind, as a field may name something other than
                // a data asset. EXPECT lets the walk go on, so one run lists all missing names.
                EXPECT_TRUE(s_entries.contains(text)) << asset << " " << where << " names missing " << text;
            }
        }
        else if (value.is_object())
        {
            // The size test keeps an ordinary object that has a Name beside other fields from
            // being taken for a scene reference.
            if (value.size() == 1 && value.contains("Name"))
            {
                const std::string scene = value["Name"].get<std::string>();
                EXPECT_TRUE(SceneFileExists(scene))
                    << asset << " " << where << " names missing scene " << scene;
            }
            // A scene reference is walked too; its name is then checked as a plain string, which
            // passes as long as it holds no "/".
            for (const auto& [key, item] : value.items())
            {
                CheckReferences(asset, item, where + "." + key);
            }
        }
        else if (value.is_array())
        {
            for (std::size_t i = 0; i < value.size(); ++i)
            {
                // `where` grows with the descent, giving a position such as fields.m_levels[2] in
                // the failure message.
                CheckReferences(asset, value[i], where + "[" + std::to_string(i) + "]");
            }
        }
    }

    // Keyed by catalogue path, without the file extension. s_entries holds all kinds of resource,
    // s_assets the parsed documents of the data assets alone.
    static inline std::map<std::string, ResourceEntry> s_entries;
    static inline std::map<std::string, json> s_assets;
};

TEST_F(ContentTest, EveryDataAssetParsesAndEveryReferenceExists)
{
    // With no assets the loop below would check nothing and still pass.
    ASSERT_FALSE(s_assets.empty());
    for (const auto& [path, document] : s_assets)
    {
        // Has to stop the test here: value() on a discarded document throws.
        ASSERT_TRUE(document.is_object()) << path << " does not parse";
        // A document without a "type" compares as an empty string, so it fails as a mismatch with
        // its class instead of throwing.
        EXPECT_EQ(document.value("type", ""), s_entries.at(path).DataAssetClass()) << path;
        ASSERT_TRUE(document.contains("fields") && document["fields"].is_object()) << path;
        CheckReferences(path, document["fields"], "fields");
    }
}

TEST_F(ContentTest, EachAreaListsItsSixLevelsInSlotOrder)
{
    for (int area = 1; area <= 17; ++area)
    {
        // The area asset has a two-digit number, Area03, while the level folder below uses the
        // bare number, Area3.
        const std::string path = std::string("Gameplay/Area") + (area < 10 ? "0" : "") + std::to_string(area);
        const json& levels = Fields(path).at("m_levels");
        // Asserted because indexing a constant JSON array past its end is undefined.
        ASSERT_EQ(levels.size(), 6u) << path;
        for (int slot = 0; slot < 6; ++slot)
        {
            // Levels are numbered through all areas. Area 3, slot 0 gives (3 - 1) * 6 + 0 + 1 =
            // 13, hence Gameplay/LevelData/Area3/Level13Data.
            const std::string level = "Gameplay/LevelData/Area" + std::to_string(area) + "/Level" +
                                      std::to_string((area - 1) * 6 + slot + 1) + "Data";
            EXPECT_EQ(levels[slot], level) << path << " slot " << slot;
            EXPECT_EQ(s_entries.at(level).DataAssetClass(), "LevelData");
        }
    }
}

TEST_F(ContentTest, EveryLevelHasItsOwnBuiltSceneBySection)
{
    // Collects the scene of each level; a failed insert means that an earlier level already uses
    // it.
    std::set<std::string> scenes;
    for (int area = 0; area < 17; ++area)
    {
        for (int slot = 0; slot < 6; ++slot)
        {
            // Here the area counts from 0, so the folder name adds 1 while the level number does
            // not subtract it.
            const int number = area * 6 + slot + 1;
            const std::string level = "Gameplay/LevelData/Area" + std::to_string(area + 1) + "/Level" +
                                      std::to_string(number) + "Data";
            const std::string sceneData = Fields(level).at("m_sceneData").get<std::string>();
            ASSERT_EQ(s_entries.at(sceneData).DataAssetClass(), "SceneData") << level;
            const std::string scene = Fields(sceneData).at("m_scene").at("Name").get<std::string>();
            EXPECT_EQ("Gameplay/SceneData/" + scene, sceneData) << "scene data is named after its scene";
            EXPECT_TRUE(scenes.insert(scene).second) << scene << " is used by two levels";

            // The build index depends on the section: areas 0 to 9 give 1 to 60, areas 10 to 13
            // give 61 to 84, and areas 14 to 16 give 88 to 102 for their first five slots and 103
            // to 105 for the sixth. Area 15, slot 2 gives 88 + 5 + 2 = 95. No level sits on 85 to
            // 87.
            const int index = SRScenes::SceneIndexFromName(scene);
            if (area < 10)
            {
                EXPECT_EQ(index, number) << level << ": ORIGINAL levels sit on build indices 1 to 60";
            }
            else if (area < 14)
            {
                EXPECT_EQ(index, 61 + (area - 10) * 6 + slot)
                    << level << ": BLACK levels sit on A_01 to A_24";
            }
            else if (slot < 5)
            {
                EXPECT_EQ(index, 88 + (area - 14) * 5 + slot) << level << ": REALITY on NewARUpdate_01 to 15";
            }
            else
            {
                EXPECT_EQ(index, 103 + (area - 14))
                    << level << ": REALITY gold runs on NewARUpdate_GR01 to 03";
            }
        }
    }
    // 17 areas of 6 levels, each with a scene of its own.
    EXPECT_EQ(scenes.size(), 102u);
}

TEST_F(ContentTest, SceneDataCarriesDistinctNicknamesAndOrderedTimeLimits)
{
    const std::vector<ResourceEntry> sceneData = SRResources::Gameplay::SceneData::GetContents("SceneData");
    // Nine more than the 102 levels, so some scene data belongs to no level, yet it has to meet
    // the same rules. The count must change along with the content.
    ASSERT_EQ(sceneData.size(), 111u);
    std::set<std::string> nicknames;
    for (const ResourceEntry& entry : sceneData)
    {
        const json& fields = Fields(entry.Path());
        const std::string nickname = fields.at("m_nickName").get<std::string>();
        EXPECT_FALSE(nickname.empty()) << entry.Path();
        EXPECT_TRUE(nicknames.insert(nickname).second)
            << entry.Path() << " repeats the nickname " << nickname;
        // The file name and the scene it points to have to agree, also for scene data that no
        // level uses.
        EXPECT_EQ(fields.at("m_scene").at("Name"), std::string(entry.Name()));

        const float total = fields.at("m_timeLimit").get<float>();
        const float gold = fields.at("m_goldTimeLimit").get<float>();
        const float silver = fields.at("m_silverTimeLimit").get<float>();
        const float bronze = fields.at("m_bronzeTimeLimit").get<float>();
        // The medal limits are seconds left on the clock, so each lies below the one above it.
        EXPECT_GT(total, gold) << entry.Path();
        EXPECT_GT(gold, silver) << entry.Path();
        EXPECT_GT(silver, bronze) << entry.Path();
        // Bronze may be exactly zero, which means finishing at any time before the clock runs out.
        EXPECT_GE(bronze, 0.0f) << entry.Path();
    }
}

// Needs no catalogue, so it is a plain test that reads its one file itself.
TEST(EnglishTerms, TranslateEveryKeyOfTheContentModel)
{
    std::ifstream in(AssetRoot() / "Localisation/English.terms.json");
    const json document = json::parse(in, nullptr, false);
    ASSERT_TRUE(document.is_object());
    EXPECT_EQ(document.value("language", ""), "English");
    const json& terms = document.at("terms");
    for (const char* key :
         {"AREA", "TEXT_ONE", "TEXT_TWO", "TEXT_THREE", "TEXT_FOUR", "TEXT_FIVE", "TEXT_SIX", "TEXT_SEVEN",
          "TEXT_EIGHT", "TEXT_NINE", "TEXT_TEN", "LEVEL", "GOLD_RUN", "LOCKED_BY_AREA"})
    {
        // Asserted because the lookup on the next line, on a constant object, is undefined for an
        // absent key.
        ASSERT_TRUE(terms.contains(key) && terms[key].is_string()) << key;
        EXPECT_FALSE(terms[key].get<std::string>().empty()) << key;
    }
    // The text must keep this placeholder, or the area's name has no place to go.
    EXPECT_NE(terms["LOCKED_BY_AREA"].get<std::string>().find("{AREA_NAME}"), std::string::npos);
}

} // namespace
} // namespace tw
