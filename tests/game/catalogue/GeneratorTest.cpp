// The catalogue generator (tools/catalogue) on small asset trees built in a temporary folder.
#include "AssetScanner.h"
#include "CatalogueWriter.h"
#include "Identifier.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw::catalogue
{
namespace
{

namespace fs = std::filesystem;

// Gives each test a small asset tree that scans without errors. Tests add files or overwrite some
// of these, so an error they see comes from their own change.
class GeneratorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The folder name joins suite, test and a clock count, so tests running side by side, or
        // SetUp called again within one test, do not share a tree.
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_root = fs::temp_directory_path() /
                 (std::string("tw_catalogue_") + info->test_suite_name() + "_" + info->name() + "_" +
                  std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(m_root);
        // The smallest set of settings and scenes that the scanner accepts. Tests that count
        // errors or compare scenes and axes rely on exactly these contents.
        Write("ProjectSettings/layers.json", R"({"layers": [{"name": "Default", "number": 0}]})");
        Write("ProjectSettings/tags.json", R"({"tags": ["Untagged"]})");
        Write(
            "ProjectSettings/input.json",
            R"({"joysticks": 1, "analogAxesPerJoystick": 2, "axisName": "joystick_{joystick}_analog_{axis}"})");
        Write("Scenes/build-order.txt", "Systems\n");
        Write("Scenes/Systems.scene.json", R"({"objects": []})");
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Replaces a file that already exists, which is how a test breaks one of the files from SetUp.
    void Write(const std::string& relative, const std::string& text)
    {
        const fs::path file = m_root / relative;
        fs::create_directories(file.parent_path());
        // Binary mode keeps line ends as given, which the order-file test needs for its "\r\n".
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // scanner reads it.
        std::ofstream(file, std::ios::binary) << text;
    }

    // Forward slashes on every platform, the form in which the scanner's messages begin.
    std::string PathOf(const std::string& relative) const { return (m_root / relative).generic_string(); }

    // Keeps the folder's own order, so a comparison checks the order as well as the names.
    static std::vector<std::string> Names(const Catalogue::Folder& folder)
    {
        std::vector<std::string> names;
        for (const Catalogue::Entry& entry : folder.entries)
        {
            names.push_back(entry.name);
        }
        return names;
    }

    // A template with the single root object that the scanner asks for.
    static std::string Template(const std::string& name)
    {
        return R"({"objects": [{"id": 1, "name": ")" + name + R"("}]})";
    }

    fs::path m_root;
};

TEST_F(GeneratorTest, OrderFileComesFirstThenTheRestByNameAndMissingNamesAreSkipped)
{
    for (const char* name : {"A", "B", "C", "D"})
    {
        Write(std::string("Things/") + name + ".template.json", Template(name));
    }
    // Mixes a Windows line end, an empty line, a name without a file and surrounding spaces. B and
    // A are still recognised and come first, then C and D follow by name.
    Write("Things/catalogue-order.txt", "B\r\n\nNotYetWritten\n  A  \n");
    // Zeta is written before Alpha, so the expected order of the subfolders cannot come from the
    // order of creation.
    Write("Things/Zeta/Inner.material.json", R"({"shader": "Standard"})");
    Write("Things/Alpha/Deep/Leaf.asset.json", R"({"type": "LeafData", "fields": {}})");
    Write("Music/catalogue-order.txt", "Theme\n"); // content not there yet: no folder class
    Write("Things/notes.md", "not content");

    AssetScanner scanner(m_root);
    ASSERT_TRUE(scanner.Scan()) << testing::PrintToString(scanner.Errors());
    const Catalogue::Folder& root = scanner.Result().root;
    // Asserted because the next line indexes the list.
    ASSERT_EQ(root.folders.size(), 1u) << "the order-file-only folder and the scenes are no resource folders";
    const Catalogue::Folder& things = root.folders[0];
    EXPECT_EQ(things.path, "Things");
    EXPECT_EQ(Names(things), (std::vector<std::string>{"B", "A", "C", "D"}));
    ASSERT_EQ(things.folders.size(), 2u);
    EXPECT_EQ(things.folders[0].name, "Alpha");
    EXPECT_EQ(things.folders[1].name, "Zeta");
    ASSERT_EQ(things.folders[0].folders.size(), 1u);
    const Catalogue::Entry& leaf = things.folders[0].folders[0].entries.at(0);
    // The path runs from the asset root and drops the whole ".asset.json", not just the last
    // suffix.
    EXPECT_EQ(leaf.path, "Things/Alpha/Deep/Leaf");
    EXPECT_EQ(leaf.kind, "DataAsset");
    EXPECT_EQ(leaf.dataAssetClass, "LeafData");
    EXPECT_EQ(things.folders[1].entries.at(0).kind, "Material");

    EXPECT_EQ(scanner.Result().scenes, (std::vector<std::string>{"Systems"}));
    // Joysticks count from 1 and axes from 0: one joystick with two axes gives joystick_1_analog_0
    // and joystick_1_analog_1.
    EXPECT_EQ(scanner.Result().inputAxes,
              (std::vector<std::string>{"joystick_1_analog_0", "joystick_1_analog_1"}));
}

TEST_F(GeneratorTest, EachBrokenFileGivesOneErrorLineNamingIt)
{
    // One file to write, the text that breaks it, and a part of the message expected for it.
    struct Case
    {
        const char* file;
        const char* text;
        const char* what;
    };
    // Some rows add a new file, others replace one from SetUp. The layer row uses 32, the first
    // number past the allowed 0 to 31.
    const Case cases[] = {
        {"Gameplay/Bad.asset.json", R"({"type": "LevelData", )", "not valid JSON"},
        {"Gameplay/Bad.asset.json", R"({"fields": {}})", "needs a \"type\""},
        {"Gameplay/Bad.asset.json", R"({"type": "Level Data"})", "needs a \"type\""},
        {"Gameplay/Bad.asset.json", R"({"type": "LevelData", "fields": []})", "\"fields\" is not an object"},
        {"Templates/Bad.template.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})",
         "exactly one root object"},
        {"Templates/Bad.template.json", R"({"objects": [{"name": "A", "children": [{"id": 3}]}]})",
         "objects[0].children[0] has neither"},
        {"Templates/Bad.template.json", R"({"objects": [{"name": "A", "components": [{"id": 2}]}]})",
         "objects[0].components[0] has no \"type\""},
        {"Scenes/Level.scene.json", R"({"things": []})", "has no \"objects\" list"},
        {"Materials/Bad.material.json", "[1, 2]", "not a JSON object"},
        {"Textures/Bad.png", "GIF89a", "not a PNG image"},
        {"Scenes/build-order.txt", "Systems\nMissingScene\n", "no MissingScene.scene.json"},
        {"Scenes/build-order.txt", "Systems\nSystems\n", "listed twice"},
        {"ProjectSettings/layers.json", R"({"layers": [{"name": "Far", "number": 32}]})", "outside 0 to 31"},
        {"ProjectSettings/tags.json", R"({"tags": ["A", "A"]})", "listed twice"},
        {"ProjectSettings/input.json", R"({"joysticks": 1, "analogAxesPerJoystick": 1, "axisName": "x"})",
         "{joystick} and {axis}"},
    };
    for (const Case& c : cases)
    {
        // A fresh valid tree per case, so each case breaks exactly one file.
        TearDown();
        SetUp();
        Write(c.file, c.text);
        AssetScanner scanner(m_root);
        EXPECT_FALSE(scanner.Scan()) << c.file << ": " << c.text;
        // Exactly one error: a broken file must not set off further errors elsewhere.
        ASSERT_EQ(scanner.Errors().size(), 1u) << c.file << ": " << testing::PrintToString(scanner.Errors());
        const std::string& error = scanner.Errors()[0];
        // rfind from position 0 matches only at the start, so the message has to begin with the
        // file's path. PathOf uses the root that the latest SetUp made.
        EXPECT_EQ(error.rfind(PathOf(c.file) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST_F(GeneratorTest, TwoAssetsCannotShareACataloguePathAndScenesMustBeUnique)
{
    // Template and material both lose their suffix and end up as Things/Same, although the files
    // differ.
    Write("Things/Same.template.json", Template("Same"));
    Write("Things/Same.material.json", R"({"shader": "Standard"})");
    // Scenes are told apart by name alone, so a second Systems in another folder clashes with the
    // one from SetUp.
    Write("Other/Systems.scene.json", R"({"objects": []})");
    AssetScanner scanner(m_root);
    EXPECT_FALSE(scanner.Scan());
    ASSERT_EQ(scanner.Errors().size(), 2u) << testing::PrintToString(scanner.Errors());
    // The order is part of the check: the scene clash comes first, the shared path second.
    EXPECT_NE(scanner.Errors()[0].find("already exists"), std::string::npos) << scanner.Errors()[0];
    EXPECT_NE(scanner.Errors()[1].find("\"Things/Same\" is already taken"), std::string::npos)
        << scanner.Errors()[1];
}

TEST_F(GeneratorTest, MissingProjectSettingsBreakTheCatalogue)
{
    fs::remove(m_root / "ProjectSettings/layers.json");
    fs::remove(m_root / "Scenes/build-order.txt");
    AssetScanner scanner(m_root);
    EXPECT_FALSE(scanner.Scan());
    // Both missing files are reported by one scan, so it does not give up at the first.
    EXPECT_EQ(scanner.Errors().size(), 2u) << testing::PrintToString(scanner.Errors());
}

TEST(Identifier, SanitizeMakesIdentifiers)
{
    struct Case
    {
        const char* name;
        const char* identifier;
    };
    // Characters that cannot stand in an identifier become underscores, a leading digit gets one
    // in front and a keyword one behind. An empty name still gives "_". Replacement goes byte by
    // byte, so the two-byte last letter of the final row yields two underscores.
    const Case cases[] = {
        {"AR Default Plane", "AR_Default_Plane"},
        {"MarkerPlane 1", "MarkerPlane_1"},
        {"Ignore Raycast", "Ignore_Raycast"},
        {"2D-Sprite", "_2D_Sprite"},
        {"default", "default_"},
        {"Area04", "Area04"},
        {"", "_"},
        {"caf\xc3\xa9", "caf__"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Identifier::Sanitize(c.name), c.identifier) << c.name;
    }
    // Quotes and backslashes are escaped, so the result can stand as a string literal in generated
    // code.
    EXPECT_EQ(Identifier::Quote("a \"b\" \\c"), R"("a \"b\" \\c")");
}

TEST_F(GeneratorTest, ClashingNamesGetUnderscoresAndFoldersKeepTheirs)
{
    // An asset with the name of its own folder: a C++ member function cannot share the name of its
    // class, so this one becomes Music_.
    Write("Music/Music.clip.json", "{}");
    Write("Music/Entries.clip.json", "{}");
    Write("Music/Calm/Theme.clip.json", "{}");
    // Calm is both a folder and a clip; the folder keeps the plain name and the clip becomes
    // Calm_.
    Write("Music/Calm.clip.json", "{}");
    // "A B" and "A_B" both turn into A_B, so one of the two has to take another underscore.
    Write("Music/A B.clip.json", "{}");
    Write("Music/A_B.clip.json", "{}");
    AssetScanner scanner(m_root);
    ASSERT_TRUE(scanner.Scan()) << testing::PrintToString(scanner.Errors());
    // Copies the text, because the map returned by Generate ends with this statement.
    const std::string header = CatalogueWriter(scanner.Result()).Generate().at("SRResources.h");
    // The line break after each class name makes the match cover the whole name, so a "class
    // Music_" would not pass.
    for (const char* declaration :
         {"class Music\n", "class Calm\n", "static const ResourceEntry& Music_();",
          "static const ResourceEntry& Entries_();", "static const ResourceEntry& Calm_();",
          "static const ResourceEntry& A_B();", "static const ResourceEntry& A_B_();"})
    {
        EXPECT_NE(header.find(declaration), std::string::npos) << declaration << "\n" << header;
    }
}

// Runs on the shipped assets. Two separate scans are compared, so an order that varies between
// scans would show as a difference, as would one in the writer.
TEST(CatalogueWriter, TheSameAssetsGiveTheSameFilesByteForByte)
{
    const char* root = std::getenv("TUMBLEWORKS_ASSETS");
    AssetScanner first(root != nullptr ? root : "assets");
    AssetScanner second(root != nullptr ? root : "assets");
    ASSERT_TRUE(first.Scan()) << testing::PrintToString(first.Errors());
    ASSERT_TRUE(second.Scan());
    EXPECT_EQ(CatalogueWriter(first.Result()).Generate(), CatalogueWriter(second.Result()).Generate());
}

TEST_F(GeneratorTest, WriteFilesLeavesUnchangedFilesAlone)
{
    // Does not exist yet, so WriteFiles has to create it.
    const fs::path out = m_root / "out";
    std::string error;
    ASSERT_TRUE(CatalogueWriter::WriteFiles({{"A.h", "one"}, {"B.h", "two"}}, out, error)) << error;
    // An hour back, so a rewrite shows clearly even where file times are coarse.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(out / "A.h", old);
    fs::last_write_time(out / "B.h", old);

    ASSERT_TRUE(CatalogueWriter::WriteFiles({{"A.h", "one"}, {"B.h", "changed"}}, out, error)) << error;
    // Same text, so the file must not be touched; a new time would make a build compile everything
    // that includes it again.
    EXPECT_EQ(fs::last_write_time(out / "A.h"), old);
    EXPECT_NE(fs::last_write_time(out / "B.h"), old);
    std::ifstream in(out / "B.h");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "changed");
    // No temporary file may remain beside the finished one.
    EXPECT_FALSE(fs::exists(out / "B.h.tmp"));
}

} // namespace
} // namespace tw::catalogue
