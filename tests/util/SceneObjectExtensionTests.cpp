/*
 * Exercises the SceneObjectExtension helpers against a real World: child lookup, parenting,
 * movement, clone names and component removal. The fixture builds a small tree holding two objects
 * of the same name at different depths, which lets the lookup tests tell search orders apart. The
 * component tests use small Component subclasses that count their destruction or act during a
 * frame, because some removals take effect at once and others only when World::Step finishes.
 */
#include "util/SceneObjectExtension.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw
{
namespace
{

// Adds one to the given counter when it is destroyed, so a test can see when and how often that
// happens. With a null pointer nothing is counted.
class Marker : public Component
{
public:
    explicit Marker(int* destroyed = nullptr) : m_destroyed(destroyed) {}
    void OnDestroy() override
    {
        if (m_destroyed)
        {
            ++*m_destroyed;
        }
    }
    int* m_destroyed;
};
class OtherMarker : public Component
{
};

// root
//   A
//     Target (deep)
//   B
//     C
//   Target (shallow)
class SceneObjectExtensionTest : public ::testing::Test
{
protected:
    // Parents the new object under the given one right after creating it, so the order of calls in
    // SetUp is the sibling order the tests expect.
    GameObject* Child(GameObject* parent, const char* name)
    {
        GameObject* child = world.CreateObject(name);
        child->GetTransform().SetParent(&parent->GetTransform());
        return child;
    }
    void SetUp() override
    {
        root = world.CreateObject("root");
        a = Child(root, "A");
        // A and its child come before the shallow Target under root. A depth-first search
        // therefore meets this one first, while a level-by-level search would meet the other.
        deepTarget = Child(a, "Target");
        b = Child(root, "B");
        c = Child(b, "C");
        shallowTarget = Child(root, "Target");
    }
    // Compares objects by name so that a failed expectation prints readable lists. The two Targets
    // look alike here; only their positions tell them apart.
    static std::vector<std::string> Names(const std::vector<GameObject*>& objects)
    {
        std::vector<std::string> out;
        for (const GameObject* o : objects)
        {
            out.push_back(o->Name());
        }
        return out;
    }

    World world;
    GameObject* root = nullptr;
    GameObject* a = nullptr;
    GameObject* deepTarget = nullptr;
    GameObject* b = nullptr;
    GameObject* c = nullptr;
    GameObject* shallowTarget = nullptr;
};

TEST_F(SceneObjectExtensionTest, FindChildIsDepthFirstWhenRecursive)
{
    EXPECT_EQ(SceneObjectExtension::FindChild(*root, "Target", false), shallowTarget)
        << "non-recursive ignores the grandchild";
    EXPECT_EQ(SceneObjectExtension::FindChild(*root, "Target", true), deepTarget)
        << "recursive returns the first match in depth-first order, not the shallowest";
    EXPECT_EQ(SceneObjectExtension::FindChild(*root, "C", false), nullptr);
    EXPECT_EQ(SceneObjectExtension::FindChild(*root, "C", true), c);
    EXPECT_EQ(SceneObjectExtension::FindChild(*root, "root", true), nullptr)
        << "the object itself is no child";
    EXPECT_EQ(SceneObjectExtension::FindChild(*root, "Missing", true), nullptr);
}

TEST_F(SceneObjectExtensionTest, GetChildrenInPreOrder)
{
    EXPECT_EQ(Names(SceneObjectExtension::GetChildren(*root, false)),
              (std::vector<std::string>{"A", "B", "Target"}));
    // Each parent comes directly before its own subtree, so A's Target precedes B.
    EXPECT_EQ(Names(SceneObjectExtension::GetChildren(*root, true)),
              (std::vector<std::string>{"A", "Target", "B", "C", "Target"}));
    EXPECT_TRUE(SceneObjectExtension::GetChildren(*c, true).empty());
}

TEST_F(SceneObjectExtensionTest, ParentToKeepsTheWorldPoseAndMoveByIsWorldSpace)
{
    // The parent is moved and scaled so that local and world values differ. If loose kept its
    // local x of 1, its world x would become 10 + 2 * 1 = 12 instead of staying 1.
    b->GetTransform().SetPosition({10, 0, 0});
    b->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* loose = world.CreateObject("loose");
    loose->GetTransform().SetPosition({1, 2, 3});

    SceneObjectExtension::ParentTo(*loose, *b);
    EXPECT_EQ(SceneObjectExtension::GetParent(*loose), b);
    EXPECT_NEAR(loose->GetTransform().Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(loose->GetTransform().Position().z, 3.0f, 1e-5f);

    // A step of 1 taken in the parent's space would be doubled and end at x = 3; a world-space
    // step ends at x = 2.
    SceneObjectExtension::MoveBy(*loose, 1, 0, -1);
    EXPECT_NEAR(loose->GetTransform().Position().x, 2.0f, 1e-5f) << "the offset is not scaled by the parent";
    EXPECT_NEAR(loose->GetTransform().Position().z, 2.0f, 1e-5f);
    SceneObjectExtension::MoveBy(*loose, Vector3(0, 1, 0));
    EXPECT_NEAR(loose->GetTransform().Position().y, 3.0f, 1e-5f);

    auto* marker = a->AddComponent<Marker>();
    SceneObjectExtension::ParentTo(*loose, *marker);
    EXPECT_EQ(SceneObjectExtension::GetParent(*loose), a) << "parenting to a behaviour uses its object";
    EXPECT_EQ(SceneObjectExtension::GetParent(*root), nullptr);
}

TEST(SceneObjectExtension, PreClonedNameRemovesEveryClone)
{
    // The marker is removed wherever it stands, even mid-name, and the space before it is kept. A
    // name made only of the marker becomes empty.
    const std::pair<const char*, const char*> cases[] = {
        {"Magnet(Clone)", "Magnet"}, {"Magnet(Clone)(Clone)", "Magnet"}, {"Fan", "Fan"}, {"(Clone)", ""},
        {"A(Clone)B", "AB"},         {"Magnet (Clone)", "Magnet "},
    };
    for (const auto& [name, expected] : cases)
    {
        EXPECT_EQ(SceneObjectExtension::PreClonedName(name), expected) << name;
    }
    World world;
    EXPECT_EQ(SceneObjectExtension::PreClonedName(*world.CreateObject("Goal(Clone)")), "Goal");
}

// Removes the first Marker of its object in Update and counts the components in LateUpdate.
class MarkerRemover : public Component
{
public:
    // Runs during the frame, so the LateUpdate count in the same step shows whether the removal
    // was immediate or deferred.
    void Update() override { SceneObjectExtension::RemoveComponent<Marker>(GetGameObject()); }
    void LateUpdate() override
    {
        m_countInLateUpdate = static_cast<int>(GetGameObject().Components().size());
    }
    // Stays -1 if LateUpdate never runs, which no real component count can match.
    int m_countInLateUpdate = -1;
};

TEST(SceneObjectExtension, ComponentsByType)
{
    World world;
    GameObject* obj = world.CreateObject("obj");
    int destroyed = 0;
    auto* first = obj->AddComponent<Marker>(&destroyed);
    auto* second = obj->AddComponent<Marker>(&destroyed);
    auto* other = obj->AddComponent<OtherMarker>();

    SceneObjectExtension::DisableComponentsOfType<Marker>(*obj);
    EXPECT_FALSE(first->Enabled());
    EXPECT_FALSE(second->Enabled());
    EXPECT_TRUE(other->Enabled());

    SceneObjectExtension::RemoveComponentsOfType<Marker>(*obj);
    // No Step has run yet, so both calls to OnDestroy must come from RemoveComponentsOfType
    // itself.
    EXPECT_EQ(destroyed, 2) << "every Marker destroyed at once";
    EXPECT_TRUE(obj->GetComponents<Marker>().empty());
    EXPECT_EQ(obj->GetComponent<OtherMarker>(), other);

    destroyed = 0;
    GameObject* holder = world.CreateObject("holder");
    // The Refs are tested after the frame, when a raw pointer to the removed Marker could no
    // longer be used to tell whether it still exists.
    Ref<Marker> removed(holder->AddComponent<Marker>(&destroyed));
    Ref<Marker> kept(holder->AddComponent<Marker>(&destroyed));
    auto* remover = holder->AddComponent<MarkerRemover>();
    world.Step(0.016f);
    // The three are both Markers and the remover itself; an immediate removal would give 2.
    EXPECT_EQ(remover->m_countInLateUpdate, 3) << "RemoveComponent waits for the end of the frame";
    EXPECT_FALSE(removed) << "the first Marker is gone after the frame";
    EXPECT_TRUE(kept) << "only the first is removed";
    EXPECT_EQ(destroyed, 1);
}

} // namespace
} // namespace tw
