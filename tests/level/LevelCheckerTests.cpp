// The level check over the shipped levels (none may have a problem) and over small broken scenes in
// a temporary asset root, each of which must produce exactly its problem.
#include "level/LevelChecker.h"
#include "platform/scene/AssetDatabase.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tw::test
{
namespace
{

using nlohmann::json;

// Puts each problem on its own line as file, object and description, so that a failed expectation
// shows what the checker found. An empty list gives an empty string.
std::string Describe(const std::vector<LevelProblem>& problems)
{
    std::string text;
    for (const LevelProblem& p : problems)
    {
        text += p.file + ": " + p.object + ": " + p.what + "\n";
    }
    return text;
}

TEST(LevelCheckerTest, AuthoredLevelsHaveNoProblems)
{
    LogCapture log;
    for (const char* scene : {"L01_01", "L01_02", "L01_03"})
    {
        const std::vector<LevelProblem> problems = CheckLevelScene(scene);
        EXPECT_TRUE(problems.empty()) << scene << ":\n" << Describe(problems);
    }
}

TEST(LevelCheckerTest, EveryShippedSceneHasNoProblems)
{
    LogCapture log;
    const std::vector<std::string> scenes = ListScenes();
    // Without this a scene listing that came back empty would let the loop below pass without
    // checking anything. Finding L01_01 shows that the shipped asset root is really being read.
    ASSERT_NE(std::find(scenes.begin(), scenes.end(), "L01_01"), scenes.end());
    for (const std::string& scene : scenes)
    {
        const std::vector<LevelProblem> problems = CheckLevelScene(scene);
        EXPECT_TRUE(problems.empty()) << scene << ":\n" << Describe(problems);
    }
}

TEST(LevelCheckerTest, ScenesThatAreNotLevelsHaveNothingToReport)
{
    LogCapture log;
    // Scene data but no content yet, and no scene data at all.
    EXPECT_TRUE(CheckLevelScene("L10_05").empty());
    EXPECT_TRUE(CheckLevelScene("A_01").empty());
}

// A camera viewpoint with its two variants; `phone`/`tablet` false leaves that reference out.
json Viewpoint(int id, const char* name, bool phone, bool tablet)
{
    // Ids count up from the viewpoint's own: id + 1 is its LevelCamera component, id + 2 the phone
    // object with its Camera at id + 3, and id + 4 the tablet object with its Camera at id + 5.
    // For viewpoint 30 the two references are therefore 33 and 35, and they name Camera
    // components, not objects.
    json fields = json::object();
    if (phone)
    {
        fields["m_standard"] = {{"ref", id + 3}};
    }
    if (tablet)
    {
        fields["m_iPad"] = {{"ref", id + 5}};
    }
    auto variant = [](int objectId, const char* variantName)
    {
        return json{{"id", objectId},
                    {"name", variantName},
                    {"components", json::array({{{"id", objectId + 1}, {"type", "Camera"}}})}};
    };
    // Both variant objects are built even when a reference is left out. A missing variant in these
    // tests is thus an unset field on the LevelCamera, while the child object is still there.
    return json{{"id", id},
                {"name", name},
                {"components", json::array({{{"id", id + 1}, {"type", "LevelCamera"}, {"fields", fields}}})},
                {"children", json::array({variant(id + 2, "Phone"), variant(id + 4, "Tablet")})}};
}

// The defaults describe a sound level, so LevelScene({}) must pass the check. Each broken case
// changes a single field and leaves the rest alone, which is what lets a test demand exactly one
// problem.
struct LevelParts
{
    bool cameras = true;
    bool intro = true;
    bool game = true;
    bool introPhone = true;
    bool gameTablet = true;
    bool goalTrigger = true;
    // When set, the emitter list refers to id 999, which no object in the scene has, instead of
    // the emitter's 100. The emitter itself stays in the scene.
    bool danglingEmitter = false;
    bool danglingGoal = false;
    // Layer given to the flipper. The sound level needs "Interactive" here; with "Default" the
    // checker reports the flipper as being on layer 0.
    const char* elementLayer = "Interactive";
    // Adds an object that only some levels need, found by its name. The cases below expect it for
    // L01_04, while the same scene without it is fine under the name "Good".
    bool tutorialTarget = false;
};

// A level with a camera rig, one emitter, one goal and one flipper, broken as `parts` says.
json LevelScene(const LevelParts& parts)
{
    json children = json::array();
    if (parts.cameras)
    {
        json rigFields = json::object();
        json rigChildren = json::array();
        // Leaving out a camera drops both the rig's reference and the viewpoint object, so the
        // checker sees an unset field rather than a reference to nothing.
        if (parts.intro)
        {
            // 31 is the LevelCamera component of viewpoint 30, following the numbering in
            // Viewpoint(). The game camera below uses 41 for viewpoint 40 in the same way.
            rigFields["m_introCamera"] = {{"ref", 31}};
            rigChildren.push_back(Viewpoint(30, "Intro", parts.introPhone, true));
        }
        if (parts.game)
        {
            rigFields["m_gameCamera"] = {{"ref", 41}};
            rigChildren.push_back(Viewpoint(40, "Game", true, parts.gameTablet));
        }
        children.push_back(
            {{"id", 20},
             {"name", "Cameras"},
             {"components", json::array({{{"id", 21}, {"type", "LevelCameras"}, {"fields", rigFields}}})},
             {"children", rigChildren}});
    }
    children.push_back({{"id", 100}, {"template", "Templates/Elements/BallEmitter"}});
    json goal = {{"id", 200}, {"template", "Templates/Elements/BallGoal"}, {"position", {4, 1, 0}}};
    if (parts.goalTrigger)
    {
        // The trigger has to sit below the goal itself, because the check looks for it among the
        // goal's children.
        goal["children"] = json::array({{{"template", "Templates/Level/LastBallTrigger"}}});
    }
    children.push_back(goal);
    children.push_back({{"id", 300},
                        {"template", "Templates/Elements/Flipper"},
                        {"name", "Flipper"},
                        {"layer", parts.elementLayer}});
    if (parts.tutorialTarget)
    {
        children.push_back({{"id", 400}, {"name", "ColourChangeTutorialTarget"}});
    }
    // Each list has one entry, so a broken reference is reported as entry 0. Ids 100 and 200 are
    // the emitter and goal objects added above.
    const json levelFields = {
        {"m_emitterDatas", json::array({{{"m_emitter", {{"ref", parts.danglingEmitter ? 999 : 100}}}}})},
        {"m_ballGoalDatas",
         json::array({{{"m_ballGoal", {{"ref", parts.danglingGoal ? 998 : 200}}}, {"m_capacity", 1}}})}};
    // The whole scene hangs below one root named "Level". The expected object paths, such as
    // "Level/Cameras/Intro", start from that name.
    return json{
        {"objects",
         json::array({{{"id", 1},
                       {"name", "Level"},
                       {"components", json::array({{{"id", 2}, {"type", "Level"}, {"fields", levelFields}}})},
                       {"children", children}}})}};
}

// One row of the test table. A null `what` means that the scene must have no problem, and `object`
// is then not looked at. An empty `object` is the expected value for a problem that belongs to the
// scene as a whole. `scene` is both the file name written and the name checked.
struct BrokenScene
{
    const char* label;
    const char* scene;
    json description;
    const char* object;
    const char* what;
};

class LevelCheckerBrokenSceneTest : public ::testing::Test
{
protected:
    LevelCheckerBrokenSceneTest() : m_savedRoots(AssetDatabase::Instance().Roots())
    {
        std::vector<std::filesystem::path> roots = {m_root.Path()};
        // The temporary root goes in front and the original roots stay behind it. The test scenes
        // use templates that are not written to the temporary directory, so those must still be
        // found in the original roots.
        roots.insert(roots.end(), m_savedRoots.begin(), m_savedRoots.end());
        AssetDatabase::Instance().SetRoots(roots);
        std::filesystem::create_directories(m_root.Path() / "Scenes");
        std::filesystem::create_directories(m_root.Path() / "Gameplay" / "SceneData");
    }
    // The database is shared by the whole process, so the original roots must return before the
    // next test. This body runs before the members are destroyed, so the database stops pointing
    // at the temporary directory while that still exists.
    ~LevelCheckerBrokenSceneTest() override
    {
        AssetDatabase::Instance().SetRoots(m_savedRoots);
        AssetDatabase::Instance().Clear();
    }

    // Writes a scene file and, if asked, a SceneData asset that names the scene. That asset is
    // what makes the checker treat a scene as a level: without it, content that has no Level is no
    // problem.
    void Write(const std::string& scene, const json& description, bool withSceneData)
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be read by the check that follows.
        std::ofstream(m_root.Path() / "Scenes" / (scene + ".scene.json")) << description.dump(1);
        if (withSceneData)
        {
            std::ofstream(m_root.Path() / "Gameplay" / "SceneData" / (scene + ".asset.json"))
                << json{{"type", "SceneData"}, {"fields", {{"m_scene", {{"Name", scene}}}}}}.dump(1);
        }
    }

    TempDir m_root;
    std::vector<std::filesystem::path> m_savedRoots;
};

TEST_F(LevelCheckerBrokenSceneTest, EachBrokenSceneReportsExactlyItsProblem)
{
    const json noLevel = {
        {"objects", json::array({{{"id", 1}, {"name", "Floor"}, {"template", "Templates/Geometry/Floor"}}})}};
    // Expected texts are compared in full, so rewording a checker message means changing it here
    // too. The scene name matters for L01_04, whose tutorials look for an object by name; the
    // other names are free choices.
    const std::vector<BrokenScene> cases = {
        {"sound level", "Good", LevelScene({}), nullptr, nullptr},
        {"content without a Level", "NoLevel", noLevel, "",
         "a level scene with content but no Level component"},
        {"no camera rig", "NoRig", LevelScene({.cameras = false}), "Level",
         "no LevelCameras among the level's children"},
        {"no intro camera", "NoIntro", LevelScene({.intro = false}), "Level/Cameras", "no intro camera"},
        {"no game camera", "NoGame", LevelScene({.game = false}), "Level/Cameras", "no game camera"},
        {"no phone variant", "NoPhone", LevelScene({.introPhone = false}), "Level/Cameras/Intro",
         "intro camera has no phone variant"},
        {"no tablet variant", "NoTablet", LevelScene({.gameTablet = false}), "Level/Cameras/Game",
         "game camera has no tablet variant"},
        {"goal without trigger", "NoTrigger", LevelScene({.goalTrigger = false}), "Level/BallGoal",
         "goal without a LastBallTrigger child"},
        {"dangling emitter", "NoEmitter", LevelScene({.danglingEmitter = true}), "Level",
         "emitter list entry 0 names no emitter"},
        {"dangling goal", "NoGoal", LevelScene({.danglingGoal = true}), "Level",
         "goal list entry 0 names no goal"},
        {"element off its layer", "OffLayer", LevelScene({.elementLayer = "Default"}), "Level/Flipper",
         "interactive element on layer 0, not \"Interactive\""},
        {"tutorial target missing", "L01_04", LevelScene({}), "",
         "no object named \"ColourChangeTutorialTarget\" (the tutorials look for it)"},
        {"tutorial target present", "L01_04", LevelScene({.tutorialTarget = true}), nullptr, nullptr},
    };
    for (const BrokenScene& c : cases)
    {
        SCOPED_TRACE(c.label);
        Write(c.scene, c.description, true);
        // L01_04 is written twice with different content, so nothing loaded for an earlier case
        // may be carried into this one.
        AssetDatabase::Instance().Clear();
        LogCapture log;
        const std::vector<LevelProblem> problems = CheckLevelScene(c.scene);
        if (c.what == nullptr)
        {
            EXPECT_TRUE(problems.empty()) << Describe(problems);
            continue;
        }
        // Stops the test unless there is exactly one problem, since the lines below read element
        // 0. A second problem would also mean that the scene is broken in more ways than its label
        // says.
        ASSERT_EQ(problems.size(), 1u) << Describe(problems);
        EXPECT_EQ(problems[0].file, std::string("Scenes/") + c.scene + ".scene.json");
        EXPECT_EQ(problems[0].object, c.object);
        EXPECT_EQ(problems[0].what, c.what);
    }
}

TEST_F(LevelCheckerBrokenSceneTest, ContentWithoutLevelIsFineOutsideLevelScenes)
{
    // No scene data is written for this name. The "NoLevel" case above has equally little content
    // but does have scene data, and there the absent Level is reported.
    Write("Menu", {{"objects", json::array({{{"id", 1}, {"name", "Panel"}}})}}, false);
    LogCapture log;
    EXPECT_TRUE(CheckLevelScene("Menu").empty());
}

// An unreadable file and an absent one both end in the same single problem, so callers get a
// result to report in either case.
TEST_F(LevelCheckerBrokenSceneTest, MissingOrBrokenSceneFileIsAProblemNotACrash)
{
    std::ofstream(m_root.Path() / "Scenes" / "Broken.scene.json") << "{ not json";
    LogCapture log;
    for (const char* scene : {"Broken", "NoSuchScene"})
    {
        const std::vector<LevelProblem> problems = CheckLevelScene(scene);
        ASSERT_EQ(problems.size(), 1u) << scene;
        EXPECT_EQ(problems[0].what, "the scene file is missing or not JSON");
    }
}

// L01_01 now exists in the temporary root as well as in a shipped one and must still be listed
// once. ZZ_Extra exists only in the temporary root, which shows that this root is searched too.
// The list must also come back sorted.
TEST_F(LevelCheckerBrokenSceneTest, ListsTheScenesOfEveryRootOnce)
{
    Write("L01_01", LevelScene({}), false);
    Write("ZZ_Extra", LevelScene({}), false);
    const std::vector<std::string> scenes = ListScenes();
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "L01_01"), 1);
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "ZZ_Extra"), 1);
    EXPECT_TRUE(std::is_sorted(scenes.begin(), scenes.end()));
}

} // namespace
} // namespace tw::test
