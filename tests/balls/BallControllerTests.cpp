/*
 * Exercises the ball pool and the bounce particle systems it lends to balls. Balls move between a
 * free set and an ordered active list: emitting takes a free ball or, when none is left, recycles
 * the oldest active one, and releasing hides a ball and announces it. The particle systems follow
 * a similar scheme, being parented to a ball while lent and taken from the longest-playing one
 * when they run out. Much of the checking therefore concerns order, and that neither balls nor
 * systems get lost or counted twice.
 */
#include "BallsTestContext.h"
#include "balls/BallBounceParticles.h"
#include "platform/render/ParticleSystem.h"
#include "support/LogCapture.h"

namespace tw::test
{
namespace
{

// Starts each test with a full pool and records every hidden ball in order, repeats included, so
// tests can compare the whole sequence of announcements.
class BallControllerTest : public BallsTest
{
protected:
    void SetUp() override
    {
        pool = CreatePool();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a pool
        // that is short of balls.
        ASSERT_EQ(pool->FreeCount(), BallController::MAX_NUM_BALLS);
        hidden = pool->OnBallHidden.Subscribe([this](Ball& ball) { hiddenBalls.push_back(&ball); });
    }
    // Only the position varies here; the other arguments are neutral, as these tests look at pool
    // bookkeeping and not at motion or materials.
    Ball* Emit(const Vector3& position = {0, 5, 0})
    {
        return pool->Emit(position, Vector3::Zero(), nullptr, nullptr, 0.0f);
    }

    BallController* pool = nullptr;
    ScopedConnection hidden;
    std::vector<Ball*> hiddenBalls;
};

// Uses the plain base fixture so that log capture begins before the pool is built and covers any
// error raised while building it.
TEST_F(BallsTest, ThePoolIsBuiltOnceFromTheBallTemplateAndSurvivesSceneLoads)
{
    LogCapture log;
    BallController* pool = CreatePool();
    // The emptiness check matters because the message is evaluated only on failure, and front() on
    // an empty list would be undefined.
    EXPECT_EQ(log.Errors(), 0) << (log.Entries().empty() ? "" : log.Entries().front().message);
    ASSERT_EQ(pool->FreeCount(), BallController::MAX_NUM_BALLS);
    EXPECT_EQ(pool->ActiveCount(), 0);
    EXPECT_EQ(BallController::Current(), pool);
    EXPECT_EQ(pool->DefaultBallScale(), (Vector3{0.4f, 0.4f, 0.4f})) << "the template's local scale";
    GameObject* balls = world.Find("Balls");
    ASSERT_NE(balls, nullptr);
    EXPECT_EQ(balls->SceneHandle(), World::DONT_DESTROY_ON_LOAD_SCENE);
    EXPECT_EQ(balls->GetTransform().ChildCount(), BallController::MAX_NUM_BALLS);
    for (Transform* child : balls->GetTransform().Children())
    {
        ASSERT_FALSE(child->GetGameObject().ActiveSelf()) << "every pool ball starts hidden";
        Ball* ball = child->GetGameObject().GetComponent<Ball>();
        ASSERT_NE(ball, nullptr);
        EXPECT_NE(ball->RigidBody(), nullptr);
        EXPECT_NE(ball->Collider(), nullptr);
        EXPECT_EQ(child->GetGameObject().Layer(), SRLayers::Ball().Number());
    }
    ASSERT_NE(pool->BounceParticles(), nullptr) << "the bounce pool sits on the same object";
    EXPECT_EQ(&pool->BounceParticles()->GetGameObject(), &pool->GetGameObject());
    EXPECT_EQ(pool->BounceParticles()->UnusedSystemCount(), BallBounceParticles::NUM_SYSTEMS);
}

TEST_F(BallControllerTest, The129thEmitHidesTheOldestBallAndShowsItAgain)
{
    std::vector<Ball*> emitted;
    for (int i = 0; i < BallController::MAX_NUM_BALLS; ++i)
    {
        emitted.push_back(Emit({static_cast<float>(i), 5, 0}));
        ASSERT_NE(emitted.back(), nullptr);
    }
    EXPECT_EQ(pool->FreeCount(), 0);
    EXPECT_TRUE(hiddenBalls.empty());

    // No free ball is left, so this call has to recycle one. The first ball, emitted at (0, 5, 0),
    // is hidden, moved to (0, 9, 9) and shown again, which also moves it from the front of the
    // active list to the back.
    Ball* again = Emit({0, 9, 9});
    EXPECT_EQ(again, emitted.front()) << "the first emitted ball is reused";
    ASSERT_EQ(hiddenBalls, std::vector<Ball*>{emitted.front()}) << "OnBallHidden once, for that ball";
    EXPECT_TRUE(again->GetGameObject().ActiveSelf());
    EXPECT_EQ(again->GetTransform().Position(), (Vector3{0, 9, 9}));
    EXPECT_EQ(pool->ActiveCount(), BallController::MAX_NUM_BALLS);
    EXPECT_EQ(pool->ActiveBalls().back(), again) << "now the newest";
    EXPECT_EQ(pool->ActiveBalls().front(), emitted[1]) << "the second ball is the oldest now";
}

TEST_F(BallControllerTest, EmitTakesTheMostRecentlyFreedBallFirst)
{
    Ball* a = Emit();
    Ball* b = Emit();
    Emit();
    // Released in the order b, a, the balls come back as a, b: the free set works as a stack. The
    // third ball stays in play throughout.
    pool->Release(*b);
    pool->Release(*a);
    EXPECT_EQ(Emit(), a);
    EXPECT_EQ(Emit(), b);
}

TEST_F(BallControllerTest, ReleaseOfABallOutsideThePoolOnlyHidesIt)
{
    Ball* sceneBall = CreateBall({0, 2, 0});
    pool->Release(*sceneBall);
    EXPECT_FALSE(sceneBall->GetGameObject().ActiveSelf());
    EXPECT_EQ(pool->FreeCount(), BallController::MAX_NUM_BALLS) << "not taken into the pool";

    Ball* poolBall = Emit();
    pool->Release(*poolBall);
    // The second release must not add the ball to the free set again, or two later emits could
    // hand out the same ball. The event still fires, which is why poolBall appears twice in the
    // list below.
    pool->Release(*poolBall);
    EXPECT_EQ(pool->FreeCount(), BallController::MAX_NUM_BALLS) << "released twice, freed once";
    EXPECT_EQ(hiddenBalls, (std::vector<Ball*>{sceneBall, poolBall, poolBall}))
        << "every release is announced";
}

TEST_F(BallControllerTest, ResetReleasesEveryActiveBallThenScalesThePool)
{
    std::vector<Ball*> emitted;
    for (int i = 0; i < 5; ++i)
    {
        emitted.push_back(Emit());
    }
    pool->Reset({0.2f, 0.2f, 0.2f});
    EXPECT_EQ(hiddenBalls, emitted) << "each ball in play announced once, oldest first";
    EXPECT_EQ(pool->ActiveCount(), 0);
    EXPECT_EQ(pool->FreeCount(), BallController::MAX_NUM_BALLS);
    for (Transform* child : world.Find("Balls")->GetTransform().Children())
    {
        // Walks the pool root's children instead of the active list, because after the reset no
        // ball is active and the scale must still have reached all of them.
        ASSERT_EQ(child->LocalScale(), (Vector3{0.2f, 0.2f, 0.2f})) << "the released balls too";
    }
    Ball* ball = Emit();
    Frames(2);
    // At the template's scale of 0.4 the collider would be about 0.4 wide, far outside this
    // tolerance, so a stale collider is caught.
    EXPECT_NEAR(ball->Collider()->WorldBounds().Size().x, 0.2f, 0.05f) << "the collider follows the scale";
}

// Emits one ball more than there are systems, lends all systems out, then makes the last ball ask
// for one. Lending starts with ball 1 so that age and index disagree: code that picked the lowest
// index or the first emitted ball would take ball 0's system and fail.
TEST_F(BallControllerTest, TheEleventhBallTakesTheSystemThatHasPlayedLongest)
{
    BallBounceParticles& particles = *pool->BounceParticles();
    std::vector<Ball*> balls;
    for (int i = 0; i < BallBounceParticles::NUM_SYSTEMS + 1; ++i)
    {
        balls.push_back(Emit({static_cast<float>(i), 5, 0}));
    }
    // Lent in the order 1, 0, 2, 3, ...: ball 1's system plays longest.
    pool->AddBounceParticles(*balls[1]);
    // Frames pass between the loans so that each system has a different playing time and the
    // oldest is unambiguous.
    Frames(3);
    for (int i = 0; i < BallBounceParticles::NUM_SYSTEMS; ++i)
    {
        if (i != 1)
        {
            pool->AddBounceParticles(*balls[static_cast<size_t>(i)]);
            Frames(1);
        }
    }
    EXPECT_EQ(particles.UnusedSystemCount(), 0);
    EXPECT_EQ(particles.BallWithOldestParticles(), balls[1]);
    ParticleSystem* oldestSystem = particles.SystemOf(*balls[1]);
    ASSERT_NE(oldestSystem, nullptr);
    EXPECT_TRUE(oldestSystem->IsPlaying());
    EXPECT_EQ(oldestSystem->GetTransform().Parent(), &balls[1]->GetTransform());
    EXPECT_EQ(oldestSystem->GetTransform().LocalPosition(), Vector3::Zero());

    // Ball 0 already carries a system, so asking again must neither take a second one nor evict
    // another ball.
    pool->AddBounceParticles(*balls[0]);
    EXPECT_EQ(particles.UsedSystemCount(), BallBounceParticles::NUM_SYSTEMS)
        << "a ball with a system keeps it";

    // With nothing unused, the last ball gets the very system ball 1 had, reparented to it, and
    // ball 1 is left without one.
    pool->AddBounceParticles(*balls.back());
    EXPECT_FALSE(particles.HasBounceParticles(*balls[1]));
    EXPECT_EQ(particles.SystemOf(*balls.back()), oldestSystem);
    EXPECT_EQ(oldestSystem->GetTransform().Parent(), &balls.back()->GetTransform());

    pool->Release(*balls[0]);
    EXPECT_FALSE(particles.HasBounceParticles(*balls[0])) << "a released ball gives its system back";
    EXPECT_EQ(particles.UnusedSystemCount(), 1);
    // Ball 1 lost its system and ball 0 was released, so ball 2, next in lending order, is now the
    // oldest.
    EXPECT_EQ(particles.BallWithOldestParticles(), balls[2]);
}

TEST_F(BallControllerTest, EverySystemOutlivesASceneBallThatCarriedItWhenItsSceneUnloads)
{
    // The pool's object has to outlast the scene load below, or there would be nothing left to
    // inspect.
    world.DontDestroyOnLoad(pool->GetGameObject());
    BallBounceParticles& particles = *pool->BounceParticles();
    // A ball placed in the level scene, under the level's root: it goes with the scene.
    GameObject* levelRoot = world.CreateObject("LevelRoot");
    GameObject* object = world.CreateObject("SceneBall");
    object->GetTransform().SetParent(&levelRoot->GetTransform(), false);
    object->SetLayer(SRLayers::Ball().Number());
    object->AddComponent<Rigidbody>();
    object->AddComponent<SphereCollider>()->SetRadius(0.2f);
    object->AddComponent<MeshFilter>();
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(BallMaterial());
    Ball* sceneBall = object->AddComponent<Ball>();
    // Guards the setup: if the root were in the persistent scene, the load would not destroy the
    // ball and the test would prove nothing.
    ASSERT_NE(levelRoot->SceneHandle(), World::DONT_DESTROY_ON_LOAD_SCENE);
    // One system rides on the scene ball and one on a pool ball, so the load removes the parent of
    // just the first. A system still attached to it would be destroyed along with it.
    pool->AddBounceParticles(*sceneBall);
    pool->AddBounceParticles(*Emit());
    ASSERT_EQ(particles.UsedSystemCount(), 2);

    world.SetSceneList({"Next"});
    // The builder adds no objects and reports success, so loading "Next" only clears the old
    // scene.
    world.SetSceneBuilder([](World&, const Scene&) { return true; });
    world.LoadScene("Next");
    Frames(1);
    ASSERT_EQ(world.Find("SceneBall"), nullptr) << "the scene ball went with its scene";
    EXPECT_EQ(particles.UnusedSystemCount() + particles.UsedSystemCount(), BallBounceParticles::NUM_SYSTEMS)
        << "every system lives for the whole run";
    // Matching counts alone could still include a system that is no longer usable, so as many
    // balls as there are systems each ask for one.
    for (int i = 0; i < BallBounceParticles::NUM_SYSTEMS; ++i)
    {
        Ball* ball = Emit({static_cast<float>(i), 5, 0});
        pool->AddBounceParticles(*ball);
        EXPECT_TRUE(particles.HasBounceParticles(*ball)) << "ball " << i;
    }
    EXPECT_EQ(particles.UsedSystemCount(), BallBounceParticles::NUM_SYSTEMS);
}

} // namespace
} // namespace tw::test
