/*
 * Pins down how a singleton component is found, created, kept and given up. Instance() takes no
 * world: it works in the current one, first looking for an active component and otherwise creating
 * an object under a shared parent. The instance and a shutdown mark are held per type rather than
 * per world. Once an instance is destroyed or the application quits, Instance() returns null until
 * ResetForNewRun() is called. The last test covers the helper that creates a named object
 * directly.
 */
#include "game/Singleton.h"
#include "game/SingletonObjectHelper.h"
#include "game/SingletonParent.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw
{
namespace
{

// One singleton type per test: a type's instance and shutdown mark last for the whole process.
class NamedService : public Singleton<NamedService>
{
public:
    // Gives the created object its name. The other services leave this out and get a name derived
    // from the type.
    static const char* TypeName() { return "tw::NamedService"; }
    // Hides nothing of the base: its Awake runs first, and then the count goes up, so a value of 1
    // shows the component was awoken exactly once.
    void Awake() override
    {
        Singleton<NamedService>::Awake();
        ++m_awakes;
    }
    int m_awakes = 0;
};
class FoundService : public Singleton<FoundService>
{
};
class DestroyedService : public Singleton<DestroyedService>
{
};
class QuitService : public Singleton<QuitService>
{
};
class UnnamedService : public Singleton<UnnamedService>
{
};
class ParentedService : public Singleton<ParentedService>
{
};
class Plain : public Component
{
};

// Skips empty slots and objects already marked for destruction, so an object still in the list but
// on its way out is not counted.
int CountNamed(const World& world, const std::string& name)
{
    int n = 0;
    for (const auto& obj : world.Objects())
    {
        n += obj && !obj->IsDestroying() && obj->Name() == name ? 1 : 0;
    }
    return n;
}

class SingletonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The list must hold "L01_01" because a test loads it by name. The builder adds no
        // objects, so whatever is found after that load was kept or created by the singleton code.
        world.SetSceneList({"Systems", "L01_01"});
        world.SetSceneBuilder([](World&, const Scene&) { return true; });
    }
    World world;
};

TEST_F(SingletonTest, InstanceCreatesOneObjectUnderSingletonsThatSurvivesLoads)
{
    EXPECT_FALSE(NamedService::HasInstance());
    NamedService* service = NamedService::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(NamedService::HasInstance());
    EXPECT_FALSE(NamedService::IsDestroyed());
    EXPECT_EQ(service->GetGameObject().Name(), "tw::NamedService");
    EXPECT_EQ(service->m_awakes, 1) << "awoken as it was added";
    ASSERT_NE(service->GetTransform().Parent(), nullptr);
    EXPECT_EQ(service->GetTransform().Parent()->GetGameObject().Name(), SingletonParent::OBJECT_NAME);
    EXPECT_EQ(NamedService::Instance(), service) << "the same instance every time";
    EXPECT_EQ(CountNamed(world, "tw::NamedService"), 1);

    world.LoadScene("L01_01");
    EXPECT_EQ(NamedService::Instance(), service) << "kept across scene loads";
    EXPECT_EQ(CountNamed(world, SingletonParent::OBJECT_NAME), 1) << "one shared parent";
}

TEST_F(SingletonTest, InstanceFindsAnExistingComponentFirst)
{
    GameObject* inactive = world.CreateObject("inactive");
    // The inactive candidate is created first on purpose. A search that ignored the active state
    // would reach it before the authored one and fail the comparison below.
    inactive->SetActive(false);
    inactive->AddComponent<FoundService>();
    GameObject* holder = world.CreateObject("authored");
    holder->AddComponent<Plain>();
    auto* existing = holder->AddComponent<FoundService>();
    EXPECT_FALSE(FoundService::HasInstance()) << "creation does not store the instance";
    EXPECT_EQ(FoundService::Instance(), existing) << "the first active one is taken";
    EXPECT_EQ(CountNamed(world, SingletonTypeName<FoundService>()), 0) << "nothing created";
    EXPECT_EQ(holder->SceneHandle(), World::DONT_DESTROY_ON_LOAD_SCENE)
        << "its creation kept it across loads";
    // The holder had no parent of its own, so it was moved under the shared one. A singleton that
    // already has a parent stays where it is, as the next test shows.
    EXPECT_EQ(existing->GetTransform().Parent()->GetGameObject().Name(), SingletonParent::OBJECT_NAME);
}

TEST_F(SingletonTest, ParentedSingletonKeepsItsParent)
{
    GameObject* parent = world.CreateObject("GameController");
    GameObject* child = world.CreateObject("child");
    child->GetTransform().SetParent(&parent->GetTransform());
    // Instance() is not called in this test: adding the component is enough to keep the object.
    // The keeping applies to the root, so the parent's scene handle is the one to check.
    child->AddComponent<ParentedService>();
    EXPECT_EQ(child->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(parent->SceneHandle(), World::DONT_DESTROY_ON_LOAD_SCENE) << "the root survives loads";
}

TEST_F(SingletonTest, DestroyedInstanceReadsNullForTheRestOfTheRun)
{
    DestroyedService* service = DestroyedService::Instance();
    ASSERT_NE(service, nullptr);
    world.Destroy(&service->GetGameObject());
    // Lets the pending destruction run to its end before the marks are read.
    world.Step(0.016f);
    EXPECT_FALSE(DestroyedService::HasInstance());
    EXPECT_TRUE(DestroyedService::IsDestroyed());
    EXPECT_EQ(DestroyedService::Instance(), nullptr);
    // This component is live and active, so a search would find it. Getting null anyway shows that
    // the shutdown mark outranks the search.
    world.CreateObject("late")->AddComponent<DestroyedService>();
    EXPECT_EQ(DestroyedService::Instance(), nullptr) << "not even a later one is taken";
    EXPECT_EQ(CountNamed(world, SingletonTypeName<DestroyedService>()), 0) << "and none is created";
}

TEST_F(SingletonTest, QuittingApplicationReadsNull)
{
    ASSERT_NE(QuitService::Instance(), nullptr);
    world.Step(0.016f); // the engine tells components of the quit once they have run
    world.SendApplicationQuit();
    EXPECT_EQ(QuitService::Instance(), nullptr);
    // Clears the mark left by the quit. Without this call Instance() would go on returning null in
    // the same process.
    QuitService::ResetForNewRun();
    EXPECT_NE(QuitService::Instance(), nullptr) << "a new run starts afresh";
}

TEST_F(SingletonTest, WithoutTypeNameTheObjectIsNamedAfterTheDemangledType)
{
    UnnamedService* service = UnnamedService::Instance();
    ASSERT_NE(service, nullptr);
    const std::string& name = service->GetGameObject().Name();
    // The type lies in an unnamed namespace, whose spelling in a demangled name differs between
    // toolchains. Only the two ends of the name are compared, leaving out what stands between
    // them.
    EXPECT_NE(name.find("tw::"), std::string::npos) << name;
    EXPECT_TRUE(name.ends_with("::UnnamedService")) << name;
}

TEST_F(SingletonTest, InstanceIsFoundAgainInANewWorld)
{
    // A torn-down world destroys its instance like any other: none until a new run begins, and
    // then one in the new world, never a dangling one from the old.
    {
        // The inner scope makes this world end, and its instance with it, before the outer world
        // is used again.
        World first;
        first.MakeCurrent();
        ASSERT_NE(NamedService::Instance(), nullptr);
    }
    // The inner world had taken over as the current one, so the fixture's world must be put back
    // before Instance() has a place to create in.
    world.MakeCurrent();
    EXPECT_EQ(NamedService::Instance(), nullptr) << "destroyed for the rest of the run";
    NamedService::ResetForNewRun();
    NamedService* again = NamedService::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(&again->GetGameObject().GetWorld(), &world);
    EXPECT_EQ(&again->GetTransform().Parent()->GetGameObject().GetWorld(), &world)
        << "the shared parent is remade in the new world";
}

TEST(SingletonObjectHelper, CreatesANamedObjectWithTheComponent)
{
    World world;
    // No world is passed; the object lands in the local world, which became current when it was
    // constructed. Unlike Instance(), the helper puts the object at the root, with no shared
    // parent.
    Plain* plain = SingletonObjectHelper::CreateSingletonObject<Plain>("GameController");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetGameObject().Name(), "GameController");
    EXPECT_EQ(world.Find("GameController"), &plain->GetGameObject());
    EXPECT_EQ(plain->GetTransform().Parent(), nullptr);
}

} // namespace
} // namespace tw
