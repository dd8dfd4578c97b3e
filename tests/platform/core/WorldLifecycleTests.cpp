/*
 * Drives small worlds frame by frame and checks when components are notified, when objects really
 * disappear, how time is cut into fixed steps, and what scene loads and reparenting leave behind.
 * Most lifecycle tests attach Recorder components that write to one journal, call Step, then
 * compare the journal with the exact expected order. A test that needs something to happen inside
 * a frame puts it in a component's own callback, often through Recorder's onUpdate hook. Clearing
 * the journal between steps limits a comparison to the frame under test.
 */
#include "platform/core/World.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw
{
namespace
{

// Records every notification it receives into a shared journal, tagged with its label.
class Recorder : public Component
{
public:
    // The journal is held by reference, so it must outlive the component; tests declare it before
    // the World because locals are destroyed in reverse order.
    Recorder(std::vector<std::string>& journal, std::string label)
        : m_journal(journal), m_label(std::move(label))
    {
    }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override
    {
        Note("Update");
        // The hook runs after the note, so "Update" is in the journal before anything the hook
        // causes. The check is needed because calling an empty std::function throws.
        if (onUpdate)
        {
            onUpdate();
        }
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    std::function<void()> onUpdate;

private:
    void Note(const char* what) { m_journal.push_back(m_label + "." + what); }
    std::vector<std::string>& m_journal;
    std::string m_label;
};

// Exactly one fixed step long at time scale 1, so a Step(FRAME) is expected to run FixedUpdate
// once.
constexpr float FRAME = 1.0f / 60.0f;

TEST(WorldLifecycle, FirstFrameOrderIsAwakeEnableStartFixedUpdateLate)
{
    std::vector<std::string> journal; // outlives the world, whose teardown still notifies
    World world;
    world.CreateObject("a")->AddComponent<Recorder>(journal, "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}))
        << "Awake and OnEnable run on add";
    world.Step(FRAME);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate",
                                                 "a.Update", "a.LateUpdate"}));
}

TEST(WorldLifecycle, InactiveObjectAwakesOnlyWhenActivated)
{
    std::vector<std::string> journal; // outlives the world, whose teardown still notifies
    World world;
    GameObject* parent = world.CreateObject("parent");
    parent->SetActive(false);
    GameObject* child = world.CreateObject("child");
    child->GetTransform().SetParent(&parent->GetTransform());
    // The object is already inactive through its parent when the component is added, so even Awake
    // must wait, unlike on an active object, where it runs during AddComponent.
    auto* rec = child->AddComponent<Recorder>(journal, "c");
    EXPECT_FALSE(child->ActiveInHierarchy());
    world.Step(FRAME);
    EXPECT_TRUE(journal.empty()) << "nothing runs under an inactive parent";

    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    // Toggling the component gives OnDisable and OnEnable but no second Awake: waking happens
    // once, enabling as often as the state changes.
    rec->SetEnabled(false);
    rec->SetEnabled(true);
    parent->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable",
                                                 "c.OnDisable"}));
}

TEST(WorldLifecycle, DestructionIsDeferredToTheEndOfTheFrameAndRefsReadNone)
{
    std::vector<std::string> journal; // outlives the world, whose teardown still notifies
    World world;
    GameObject* a = world.CreateObject("a");
    GameObject* child = world.CreateObject("child");
    child->GetTransform().SetParent(&a->GetTransform());
    auto* rec = child->AddComponent<Recorder>(journal, "child");
    Ref<GameObject> refA = a;
    Ref<Recorder> refRec = rec;
    world.Step(FRAME);
    journal.clear();

    auto* killer = world.CreateObject("killer")->AddComponent<Recorder>(journal, "k");
    world.Step(FRAME); // killer starts
    // The hook is set only after the killer's first frame, so the destruction falls in the one
    // Step below. It captures locals by reference, which is fine because it runs only while this
    // test's scope is alive.
    killer->onUpdate = [&]
    {
        Object::Destroy(a);
        EXPECT_TRUE(refA) << "still there until the end of the frame";
        // Only the parent was passed to Destroy, yet the component on its child must already
        // report that it is being destroyed.
        EXPECT_TRUE(refRec->IsDestroying());
    };
    journal.clear();
    world.Step(FRAME);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refRec) << "children go with their parent";
    // Only the last two entries are compared, because the killer's own notifications for this
    // frame come before them. The deferred teardown must be the last thing the frame does.
    const std::vector<std::string> tail(journal.end() - 2, journal.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy"}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "child.LateUpdate"), 0)
        << "a destroyed component gets no further updates in that frame";
}

TEST(WorldLifecycle, ComponentAddedDuringUpdateStartsNextFrame)
{
    std::vector<std::string> journal; // outlives the world, whose teardown still notifies
    World world;
    auto* spawner = world.CreateObject("s")->AddComponent<Recorder>(journal, "s");
    world.Step(FRAME);
    bool spawned = false;
    spawner->onUpdate = [&]
    {
        // The flag makes the spawn happen once. Without it the second Step below would add another
        // "n" and mix its Awake and OnEnable into the journal.
        if (!std::exchange(spawned, true))
        {
            world.CreateObject("n")->AddComponent<Recorder>(journal, "n");
        }
    };
    journal.clear();
    world.Step(FRAME);
    // Counts are used instead of an empty journal because adding the component mid-frame still
    // runs its Awake and OnEnable at once; only Start and the updates have to wait.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "n.Update"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "n.Start"), 0);
    journal.clear();
    world.Step(FRAME);
    // The first entry has to come from the new component, ahead of the spawner's own FixedUpdate
    // in that frame.
    EXPECT_EQ(journal[0], "n.Start") << "new components start before the next frame's fixed step";
}

TEST(WorldLifecycle, LoadBatchAwakesAfterEveryObjectExists)
{
    std::vector<std::string> journal; // outlives the world, whose teardown still notifies
    World world;
    world.BeginLoadBatch();
    world.CreateObject("a")->AddComponent<Recorder>(journal, "a");
    world.CreateObject("b")->AddComponent<Recorder>(journal, "b");
    EXPECT_TRUE(journal.empty());
    world.EndLoadBatch();
    // Waking goes object by object in the order of adding: "a" is awake and enabled before "b"
    // wakes. Waking them all first and enabling them afterwards would fail here.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

// Shutdown must notify like any other destruction: components leave the registries they joined
// in OnEnable, and a handler that keeps re-creating objects cannot keep the world from ending.
TEST(WorldLifecycle, DestroyingEverythingNotifiesChildrenInsideTheirParentsAndEnds)
{
    std::vector<std::string> journal;
    {
        World world;
        GameObject* parent = world.CreateObject("p");
        parent->AddComponent<Recorder>(journal, "p");
        GameObject* child = world.CreateObject("c");
        child->GetTransform().SetParent(&parent->GetTransform());
        child->AddComponent<Recorder>(journal, "c");
        world.CreateObject("inactive")->SetActive(false);
        // Drops the Awake and OnEnable entries from the setup, so the comparison below holds
        // teardown notifications alone.
        journal.clear();
        world.DestroyAllObjects();
        // Disabling runs from the parent down before anything is destroyed; OnDestroy then runs
        // from the child up, so a child's handler still finds its parent undestroyed.
        EXPECT_EQ(journal,
                  (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
        EXPECT_TRUE(world.Objects().empty());
    }

    test::LogCapture log;
    World world;
    GameObject* stubborn = world.CreateObject("stubborn");
    // Each destroyed Respawner leaves a new object carrying another one, so destroying with
    // notifications would never finish by itself. The world has to stop at some point and delete
    // the rest silently, which the warning checked below reports.
    struct Respawner : Component
    {
        void OnDestroy() override
        {
            GetGameObject().GetWorld().CreateObject("again")->AddComponent<Respawner>();
        }
    };
    stubborn->AddComponent<Respawner>();
    world.DestroyAllObjects();
    EXPECT_TRUE(world.Objects().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "deleted without notifications"));
}

TEST(WorldFrameLoop, FixedStepsFollowScaledTimeAndAreCapped)
{
    struct Case
    {
        float timeScale;
        float frame;
        int frames;
        int expectedSteps;
        const char* rule;
    };
    // Expected steps are the scaled time divided by 1/60 s. 120 frames of 1/120 s make 1 s, so 60
    // steps; 60 frames at scale 0.5 make half a second, so 30. The last row asks for 60 steps in a
    // single frame and must get the clock's maximum instead.
    const Case cases[] = {
        {1.0f, FRAME, 60, 60, "one step per 1/60 s frame"},
        {1.0f, FRAME / 2, 120, 60, "120 Hz frames step every other frame"},
        {0.5f, FRAME, 60, 30, "half time scale halves the steps"},
        {0.0f, FRAME, 60, 0, "time scale 0 stops fixed steps"},
        {1.0f, 1.0f, 1, FrameClock::DEFAULT_MAX_FIXED_STEPS_PER_FRAME, "a hitch is capped"},
    };
    // A fresh world per row keeps leftover time and the step count of one case out of the next.
    for (const auto& c : cases)
    {
        World world;
        world.Clock().timeScale = c.timeScale;
        for (int i = 0; i < c.frames; ++i)
        {
            world.Step(c.frame);
        }
        EXPECT_EQ(world.Clock().fixedStepCount, c.expectedSteps) << c.rule;
    }
}

TEST(WorldFrameLoop, TimeReadsFixedStepInsideFixedUpdate)
{
    World world;
    struct Probe : Component
    {
        // No real delta is negative, so a -1 that survives the Step shows that the callback never
        // ran.
        float fixedDt = -1, frameDt = -1, unscaled = -1;
        void FixedUpdate() override { fixedDt = Time::DeltaTime(); }
        void Update() override
        {
            frameDt = Time::DeltaTime();
            unscaled = Time::UnscaledDeltaTime();
        }
    };
    auto* probe = world.CreateObject("p")->AddComponent<Probe>();
    // Time is static and names no world, yet the scale must reach the one above: a 0.05 s frame at
    // scale 2 reads 0.1 in Update and 0.05 unscaled, while FixedUpdate still reads 1/60.
    Time::SetTimeScale(2.0f);
    world.Step(0.05f);
    EXPECT_FLOAT_EQ(probe->fixedDt, FRAME);
    EXPECT_FLOAT_EQ(probe->frameDt, 0.1f);
    EXPECT_FLOAT_EQ(probe->unscaled, 0.05f);
}

TEST(WorldScenes, LoadReplacesEverythingButSurvivors)
{
    World world;
    world.SetSceneList({"Systems", "Level"});
    int built = 0;
    // Leaves one root named after the scene, so Find can tell which scene was built, and counts
    // the builds.
    world.SetSceneBuilder(
        [&](World& w, const Scene& scene)
        {
            ++built;
            w.CreateObject(scene.name + "Root");
            return true;
        });
    // Outside a frame the load takes effect at once: SystemsRoot is looked up below with no Step
    // in between.
    world.LoadScene("Systems");
    GameObject* keeper = world.CreateObject("keeper");
    GameObject* child = world.CreateObject("keeperChild");
    child->GetTransform().SetParent(&keeper->GetTransform());
    // Only the parent is marked; the child has to survive through the hierarchy alone.
    world.DontDestroyOnLoad(*keeper);
    Ref<GameObject> systemsRoot = world.Find("SystemsRoot");
    ASSERT_TRUE(systemsRoot);

    struct Loader : Component
    {
        // Index 1 is "Level", as the scene list counts from 0. The call comes from inside Update,
        // so the load must wait until the frame ends; replacing the objects at once would pull
        // them away while they are being updated.
        void Update() override { GetGameObject().GetWorld().LoadScene(1); }
    };
    keeper->AddComponent<Loader>();
    world.Step(FRAME);
    EXPECT_EQ(world.ActiveScene().name, "Level");
    EXPECT_EQ(world.ActiveScene().buildIndex, 1);
    EXPECT_FALSE(systemsRoot);
    EXPECT_NE(world.Find("LevelRoot"), nullptr);
    EXPECT_NE(world.Find("keeperChild"), nullptr) << "children of survivors survive";
    // The two builds are Systems, loaded directly, and Level, loaded once by the Step.
    EXPECT_EQ(built, 2) << "a load asked for during a frame happens once, at its end";
}

TEST(WorldScenes, UnknownSceneChangesNothing)
{
    World world;
    test::LogCapture log;
    world.SetSceneList({"Systems"});
    world.CreateObject("stays");
    world.LoadScene("Nope");
    // The list holds one scene, so index 7 is as unknown as the name above. Each request logs one
    // error and leaves the current objects in place.
    world.LoadScene(7);
    EXPECT_NE(world.Find("stays"), nullptr);
    EXPECT_EQ(log.Errors(), 2);
}

TEST(Transform, ReparentingKeepsTheWorldPose)
{
    World world;
    GameObject* parent = world.CreateObject("p");
    parent->GetTransform().SetPosition({1, 2, 3});
    parent->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* child = world.CreateObject("c");
    child->GetTransform().SetPosition({5, 0, 0});
    // The parent is moved, turned and doubled in size, so the child's local values must change to
    // keep its world pose. For example, a local scale of 0.5 under a parent scale of 2 gives the
    // world scale of 1 checked below.
    child->GetTransform().SetParent(&parent->GetTransform());
    const Vector3 p = child->GetTransform().Position();
    EXPECT_NEAR(p.x, 5, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    EXPECT_NEAR(child->GetTransform().LossyScale().x, 1, 1e-5);
    test::LogCapture log;
    // The child already hangs under this parent, so the call would close a loop. It has to log one
    // error and leave the parent a root.
    parent->GetTransform().SetParent(&child->GetTransform());
    EXPECT_EQ(parent->GetTransform().Parent(), nullptr) << "a cycle is refused";
    EXPECT_EQ(log.Errors(), 1);
}

} // namespace
} // namespace tw

namespace tw
{
namespace
{
TEST(WorldLifecycle, QueriesSkipObjectsDestroyedImmediately)
{
    World world;
    struct Marker : Component
    {
    };
    GameObject* gone = world.CreateObject("gone");
    gone->AddComponent<Marker>();
    GameObject* kept = world.CreateObject("kept");
    auto* marker = kept->AddComponent<Marker>();
    // No Step follows, so the queries below must leave the object out straight away. It was
    // created before "kept", so a stale entry would be the first one found.
    world.DestroyImmediate(gone);
    EXPECT_EQ(world.FindFirstObjectOfType<Marker>(), marker);
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(world.Find("gone"), nullptr);
    // No tag was set on either object, so "Untagged" is what they carry by default.
    EXPECT_EQ(world.FindWithTag("Untagged"), kept);
}
} // namespace
} // namespace tw

namespace tw
{
namespace
{
TEST(Transform, MovingAParentCountsAsAChangeOfItsDescendants)
{
    World world;
    GameObject* root = world.CreateObject("root");
    GameObject* child = world.CreateObject("child");
    GameObject* grandchild = world.CreateObject("grandchild");
    child->GetTransform().SetParent(&root->GetTransform());
    grandchild->GetTransform().SetParent(&child->GetTransform());
    // Read after the reparenting, so only the move of the root can explain a different count. The
    // test asks for a change, not for a particular number of increments.
    const uint32_t before = grandchild->GetTransform().ChangeCount();
    root->GetTransform().SetPosition({1, 0, 0});
    EXPECT_NE(grandchild->GetTransform().ChangeCount(), before) << "mirrored poses must notice the move";
}
} // namespace
} // namespace tw
