/*
 * Exercises the path from a request for a scene to the scene being built, along with what lives
 * through the change. The fixture's world takes its scene list from the catalogue and has a
 * builder that logs into a shared event list. Hook handlers write to the same list, so its order
 * shows whether a hook ran before or after the build. Further tests cover the boot loader, objects
 * kept across loads, name lookup, and reading a scene reference from JSON.
 */
#include "game/DontDestroyOnLoad.h"
#include "game/Loader.h"
#include "game/LoadingController.h"
#include "game/SRScenes.h"
#include "game/SceneReference.h"
#include "platform/core/World.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/TypeRegistry.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw
{
namespace
{

// A world whose scenes are the catalogue's; building a scene records its name and adds one object
// named after it.
class SceneLoadingTest : public ::testing::Test
{
protected:
    // Names are handed over in catalogue order, so a scene's build index in this world is its
    // position in the catalogue: "Systems" gets 0 and "L01_01" gets 1.
    void SetUp() override
    {
        std::vector<std::string> names;
        for (const SceneEntry& entry : SRScenes::ENTRIES)
        {
            names.emplace_back(entry.Name());
        }
        world.SetSceneList(std::move(names));
        world.SetSceneBuilder(
            [this](World& w, const Scene& scene)
            {
                events.push_back("build " + scene.name);
                w.CreateObject(scene.name + " object");
                return true;
            });
    }

    World world;
    std::vector<std::string> events;
};

// Asks for a load from inside a frame, as game code does.
class LoadOnUpdate : public Component
{
public:
    // The flag is set before the load is requested, so the component asks once even though it sits
    // on a kept object and goes on being updated in later frames.
    void Update() override
    {
        if (m_controller && !m_done)
        {
            m_done = true;
            m_controller->Load(m_name);
        }
    }
    LoadingController* m_controller = nullptr;
    std::string m_name;
    bool m_done = false;
};

TEST_F(SceneLoadingTest, LoadRaisesPreSceneLoadOnceBeforeTheSceneChanges)
{
    GameObject* controllerObject = world.CreateObject("GameController");
    // Without this the controller and its requester would go with the scene they replace, and the
    // later steps and the second Load would have nothing to work on.
    world.DontDestroyOnLoad(*controllerObject);
    auto* controller = controllerObject->AddComponent<LoadingController>();
    // The handler records the scene that is active while the hook runs. "pre Untitled" therefore
    // proves that the old scene was still in place, "Untitled" being the active scene before
    // anything is loaded.
    controller->OnPreSceneLoad.Subscribe([&] { events.push_back("pre " + world.ActiveScene().name); });
    auto* requester = controllerObject->AddComponent<LoadOnUpdate>();
    requester->m_controller = controller;
    requester->m_name = "L01_01";

    world.Step(0.016f);
    EXPECT_EQ(events, (std::vector<std::string>{"pre Untitled", "build L01_01"}));
    EXPECT_EQ(world.ActiveScene().name, "L01_01");
    EXPECT_EQ(world.ActiveScene().buildIndex, 1);
    world.Step(0.016f);
    EXPECT_EQ(events.size(), 2u) << "nothing more without another Load";

    events.clear();
    // Called outside a frame, and the result is checked without another Step, so the load has to
    // be complete when the call returns.
    controller->Load(SceneReference::SceneIndexFromName("L02_03"));
    EXPECT_EQ(events, (std::vector<std::string>{"pre L01_01", "build L02_03"})) << "the index form";
    EXPECT_NE(world.Find("L02_03 object"), nullptr);
    EXPECT_EQ(world.Find("L01_01 object"), nullptr) << "the scene's objects are replaced";
    EXPECT_NE(world.Find("GameController"), nullptr);
}

TEST_F(SceneLoadingTest, UnknownSceneRaisesTheHookButLoadsNothing)
{
    test::LogCapture log;
    auto* controller = world.CreateObject("GameController")->AddComponent<LoadingController>();
    int pre = 0;
    controller->OnPreSceneLoad.Subscribe([&] { ++pre; });
    controller->Load("NoSuchScene");
    // Valid indices run from 0 to NUM_SCENES - 1, so this is the first one past the end. Together
    // with the unknown name it makes two hook calls and two logged errors, but no build.
    controller->Load(SRScenes::NUM_SCENES);
    EXPECT_EQ(pre, 2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(log.Errors(), 2);
}

TEST_F(SceneLoadingTest, LoaderOpensSystemsOnItsFirstFrame)
{
    world.CreateObject("Boot")->AddComponent<Loader>();
    EXPECT_TRUE(events.empty()) << "nothing before the first frame";
    world.Step(0.016f);
    EXPECT_EQ(events, (std::vector<std::string>{"build Systems"}));
    EXPECT_EQ(world.ActiveScene().buildIndex, 0);
    world.Step(0.016f);
    EXPECT_EQ(events.size(), 1u) << "the loader went with its scene";
}

TEST_F(SceneLoadingTest, DontDestroyOnLoadKeepsItsObjectAcrossLoads)
{
    GameObject* kept = world.CreateObject("kept");
    GameObject* child = world.CreateObject("child");
    child->GetTransform().SetParent(&kept->GetTransform());
    child->AddComponent<DontDestroyOnLoad>();
    // A Ref reads as false once its object is gone, so it can be tested after the load, when a raw
    // pointer to a destroyed object could not be used.
    Ref<GameObject> keptRef(kept);
    Ref<GameObject> dropped(world.CreateObject("dropped"));
    world.LoadScene("L01_02");
    EXPECT_TRUE(keptRef) << "a child's component keeps its whole root";
    EXPECT_FALSE(dropped);
}

TEST(SceneReference, SceneIndexFromNameIsExactWithTheBootSceneAsFallback)
{
    // A wrong case or a trailing space already counts as a miss. The answer 0 is ambiguous: it
    // stands for "Systems" itself as well as for a name that was not found.
    const std::pair<const char*, int> cases[] = {
        {"Systems", 0}, {"L01_01", 1}, {"L02_01", 7}, {"l01_01", 0}, {"L01_01 ", 0}, {"", 0}, {"Nowhere", 0},
    };
    for (const auto& [name, index] : cases)
    {
        EXPECT_EQ(SceneReference::SceneIndexFromName(name), index) << "'" << name << "'";
    }
    EXPECT_EQ(SceneReference::SceneIndexFromName(SRScenes::ENTRIES.back().Name()), SRScenes::NUM_SCENES - 1);
}

TEST(SceneReference, ReadsAsARecordField)
{
    struct Holder
    {
        SceneReference m_scene;
        static void Describe(TypeDescriptor<Holder>& d) { d.Field("m_scene", &Holder::m_scene); }
    };
    TypeInfo info;
    TypeDescriptor<Holder> descriptor(info);
    // Describe registers the field through the descriptor into info, so it has to run before
    // ReadFields can fill a holder.
    Holder::Describe(descriptor);
    Holder holder;
    LoadContext ctx("test.asset.json");
    info.ReadFields(&holder, Json::parse(R"({"m_scene": {"Name": "L01_01"}})"), ctx);
    EXPECT_EQ(holder.m_scene.Name, "L01_01");
    EXPECT_EQ(ctx.ErrorCount(), 0);

    test::LogCapture log;
    // Reads into the same holder again, so finding "L01_01" afterwards shows that a refused value
    // leaves the earlier one untouched.
    info.ReadFields(&holder, Json::parse(R"({"m_scene": {"Name": 3}})"), ctx);
    EXPECT_EQ(holder.m_scene.Name, "L01_01") << "a wrong value is refused";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "test.asset.json: field 'Name' expects a string"));
}

} // namespace
} // namespace tw
