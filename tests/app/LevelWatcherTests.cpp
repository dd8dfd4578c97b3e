// Live reload: a change to a template the running scene uses reloads the scene in the same world;
// a broken file keeps the running scene and says why in one line.
#include "app/LevelWatcher.h"
#include "platform/core/World.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/SceneLoader.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>

namespace tw
{
namespace
{

namespace fs = std::filesystem;

// Runs a LevelWatcher against a small scene and its one template in a temporary folder that stands
// in as the only asset root. The fixture writes both files before each test and puts the shared
// AssetDatabase back afterwards. The test rewrites the template, asks the watcher to look, steps
// the world once and then checks by name which piece is in the scene. It goes through a good
// change, a broken one and a good one again, in the same world and with the same watcher.
void WriteFile(const fs::path& file, const std::string& text)
{
    // A new file compares against the earliest possible time, so only an overwrite can need its
    // time pushed forward.
    const auto before = fs::exists(file) ? fs::last_write_time(file) : fs::file_time_type::min();
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
    // File times can be coarse: make sure the watcher sees a new one.
    if (fs::last_write_time(file) <= before)
    {
        // One second past the old time is enough: two writes in the same clock tick would
        // otherwise carry equal times and look like no change.
        fs::last_write_time(file, before + std::chrono::seconds(1));
    }
}

class LevelWatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The database is one shared instance, so its roots are kept here for TearDown to put back
        // for later tests.
        m_roots = AssetDatabase::Instance().Roots();
        AssetDatabase::Instance().SetRoots({m_dir.Path()});
        AssetDatabase::Instance().Clear();
        // The scene names the template and not PieceA itself, so finding PieceA shows that the
        // template was read.
        WriteFile(Scene(),
                  R"({"objects": [{"name": "Root", "children": [{"template": "Templates/Piece"}]}]})");
        WritePiece(R"({"objects": [{"name": "PieceA"}]})");
    }
    void TearDown() override
    {
        AssetDatabase::Instance().SetRoots(m_roots);
        AssetDatabase::Instance().Clear();
    }
    fs::path Scene() const { return m_dir.Path() / "Scenes/Watched.scene.json"; }
    void WritePiece(const std::string& text)
    {
        WriteFile(m_dir.Path() / "Templates/Piece.template.json", text);
    }

    test::TempDir m_dir;
    std::vector<fs::path> m_roots;
};

TEST_F(LevelWatcherTest, ReloadsOnATemplateChangeAndKeepsTheSceneWhenAFileBreaks)
{
    test::LogCapture log;
    World world;
    SceneLoader::Install(world);
    world.SetSceneList({"Watched"});
    world.LoadScene("Watched");
    ASSERT_NE(world.Find("PieceA"), nullptr);

    LevelWatcher watcher("Watched");
    ASSERT_EQ(watcher.Files().size(), 2u) << "the scene and the template it uses";
    EXPECT_FALSE(watcher.CheckNow(world)) << "nothing changed";

    WritePiece(R"({"objects": [{"name": "PieceB"}]})");
    // Two half intervals add up to one whole: the first call must hold back although the file has
    // already changed, and the second one looks.
    EXPECT_FALSE(watcher.Update(world, LevelWatcher::CHECK_INTERVAL * 0.5f)) << "not yet time to look";
    EXPECT_TRUE(watcher.Update(world, LevelWatcher::CHECK_INTERVAL * 0.5f));
    world.Step(1.0f / 60.0f);
    EXPECT_NE(world.Find("PieceB"), nullptr);
    EXPECT_EQ(world.Find("PieceA"), nullptr);

    // The JSON stops in the middle of an object, so it cannot be parsed.
    WritePiece(R"({"objects": [{"name": )");
    const int errorsBefore = log.Count(LogLevel::Error);
    EXPECT_FALSE(watcher.CheckNow(world));
    world.Step(1.0f / 60.0f);
    EXPECT_NE(world.Find("PieceB"), nullptr) << "a broken file keeps the running scene";
    bool explained = false;
    for (const auto& entry : log.Entries())
    {
        // A find result of 0 means the message starts with this text; what follows "keeping" is
        // left open.
        explained =
            explained || (entry.level == LogLevel::Error &&
                          entry.message.find("live reload: Piece.template.json changed; keeping") == 0);
    }
    EXPECT_TRUE(explained);
    EXPECT_GT(log.Count(LogLevel::Error), errorsBefore);

    // Fixed again: the next change reloads.
    WritePiece(R"({"objects": [{"name": "PieceC"}]})");
    // CheckNow looks at once, without an interval having to pass first.
    EXPECT_TRUE(watcher.CheckNow(world));
    world.Step(1.0f / 60.0f);
    EXPECT_NE(world.Find("PieceC"), nullptr);
}

} // namespace
} // namespace tw
