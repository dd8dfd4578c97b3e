/*
 * Keeps a fixed set of prebuilt balls and moves them between a free list and an active list, so
 * play reuses balls instead of creating them. Awake fills the free list; Emit pops from its back
 * and appends to the active list, which therefore stays ordered oldest first; Release makes the
 * opposite move and tells the listeners. Reset drives Release until nothing is active and only
 * then rescales and reserves, since both of those steps read the free list alone. The lists hold
 * Refs that can go empty, so an entry is tested before its ball is used.
 */
#include "balls/BallController.h"

#include "balls/Ball.h"
#include "balls/BallBounceParticles.h"
#include "game/SRResources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/EnabledList.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneLoader.h"

#include <algorithm>

namespace tw
{

namespace
{
Ref<BallController> s_current;
} // namespace

BallController* BallController::Current()
{
    return s_current.Get();
}

void BallController::Awake()
{
    s_current = this;
    // Either list may come to hold the whole pool, so each reserves the full count and later
    // push_backs never reallocate.
    m_activeList.reserve(MAX_NUM_BALLS);
    m_freeList.reserve(MAX_NUM_BALLS);

    World& world = GetGameObject().GetWorld();
    const std::string_view path = SRResources::Templates::Ball().Path();
    if (const auto objectTemplate = SceneLoader::LoadTemplate(path))
    {
        GameObject* balls = world.CreateObject("Balls");
        world.DontDestroyOnLoad(*balls);
        for (int i = 0; i < MAX_NUM_BALLS; ++i)
        {
            GameObject* copy = SceneLoader::Instantiate(world, *objectTemplate, &balls->GetTransform());
            Ball* ball = copy != nullptr ? copy->GetComponent<Ball>() : nullptr;
            // The copies share one template, so one without a Ball ends the loop instead of
            // logging the same error up to 128 times. The stray copy is destroyed so that it does
            // not linger under the Balls object.
            if (ball == nullptr)
            {
                Log::Error(Concat(path, ": the ball template has no Ball component"));
                if (copy != nullptr)
                {
                    world.Destroy(copy);
                }
                break;
            }
            // Read from the first copy, before any Reset overwrites the pool's scales. If no ball
            // is built, m_defaultScale stays Vector3::One().
            if (i == 0)
            {
                m_defaultScale = copy->GetTransform().LocalScale();
            }
            ball->Hide();
            m_freeList.push_back(ball);
        }
    }
    m_bounceParticles = GetGameObject().AddComponent<BallBounceParticles>();
}

void BallController::OnDestroy()
{
    // A newer controller may have taken over s_current in its own Awake; the older one must not
    // clear it.
    if (s_current.Get() == this)
    {
        s_current = nullptr;
    }
}

Ball* BallController::Emit(const Vector3& position, const Vector3& initialForce,
                           const std::shared_ptr<Material>& overrideMaterial,
                           const PhysicMaterial* overridePhysicsMaterial, float gravityMultiplier)
{
    // With all 128 balls active, Release moves the front ball to the back of the free list and the
    // pop below hands out that same ball. Its OnBallHidden listeners run before it is shown again.
    if (m_freeList.empty() && !m_activeList.empty())
    {
        if (Ball* oldest = m_activeList.front().Get())
        {
            Release(*oldest);
        }
        else
        {
            m_activeList.erase(m_activeList.begin());
        }
    }
    while (!m_freeList.empty() && !m_freeList.back())
    {
        m_freeList.pop_back(); // a pool ball destroyed from outside; the pool cannot replace it
    }
    if (m_freeList.empty())
    {
        return nullptr;
    }
    Ball* ball = m_freeList.back().Get();
    m_freeList.pop_back();
    m_activeList.push_back(ball);
    ball->Show(position, initialForce, overrideMaterial, overridePhysicsMaterial, gravityMultiplier);
    return ball;
}

void BallController::Release(Ball& ball)
{
    // Only a ball found in the active list joins the free list. A second Release of the same ball
    // therefore cannot list it twice, which would let Emit hand one ball to two callers.
    const auto it = std::find(m_activeList.begin(), m_activeList.end(), &ball);
    if (it != m_activeList.end())
    {
        m_activeList.erase(it);
        m_freeList.push_back(&ball);
    }
    // Also for balls outside the pool: a hidden ball never keeps an effect.
    if (BallBounceParticles* particles = m_bounceParticles.Get())
    {
        particles->RemoveBounceParticles(ball);
    }
    ball.Hide();
    // Raised last, so listeners find the ball already hidden and already off the active list.
    OnBallHidden.Raise(ball);
}

void BallController::Reset(const Vector3& ballScale)
{
    // Release removes the front entry itself and an empty entry is erased here, so each pass takes
    // one entry off the front.
    while (!m_activeList.empty())
    {
        if (Ball* ball = m_activeList.front().Get())
        {
            Release(*ball);
        }
        else
        {
            m_activeList.erase(m_activeList.begin());
        }
    }
    for (const Ref<Ball>& ball : m_freeList)
    {
        if (ball)
        {
            ball->GetTransform().SetLocalScale(ballScale);
        }
    }
    ReserveRoomForThePool();
}

void BallController::ReserveRoomForThePool()
{
    // The level's own colliders and renderers have taken the room the pool's balls had when they
    // were made; every ball may show at once during play, and showing one must not allocate.
    const Ball* sample = m_freeList.empty() ? nullptr : m_freeList.front().Get();
    if (sample == nullptr)
    {
        return;
    }
    std::vector<Collider*> colliders;
    sample->GetGameObject().GetComponentsInChildren(colliders, true);
    std::vector<MeshRenderer*> renderers;
    sample->GetGameObject().GetComponentsInChildren(renderers, true);
    // One ball stands for all because they share a template. If a ball had 2 renderers and 128
    // balls were free, room for 256 renderers would be reserved.
    const int balls = static_cast<int>(m_freeList.size());
    if (PhysicsSystem* physics = PhysicsSystem::For(GetGameObject().GetWorld()))
    {
        physics->Physics().ReserveColliders(balls * static_cast<int>(colliders.size()));
    }
    EnabledList<MeshRenderer>::Reserve(static_cast<std::size_t>(balls) * renderers.size());
}

void BallController::AddBounceParticles(Ball& ball)
{
    if (BallBounceParticles* particles = m_bounceParticles.Get())
    {
        particles->AddBounceParticles(ball);
    }
}

BallBounceParticles* BallController::BounceParticles() const
{
    return m_bounceParticles.Get();
}

bool BallController::IsActive(const Ball& ball) const
{
    return std::find(m_activeList.begin(), m_activeList.end(), &ball) != m_activeList.end();
}

} // namespace tw
