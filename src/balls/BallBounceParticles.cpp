/*
 * Lends a fixed set of particle systems to balls and takes them back, so no effect is created
 * during play. A system moves between the idle list and the lent list, and its transform moves
 * with it, between the idle parent and the ball. Both lists hold Refs, because a ball or system
 * can be destroyed from outside; AddBounceParticles clears out dead entries before it relies on
 * either list.
 */
#include "balls/BallBounceParticles.h"

#include "balls/Ball.h"
#include "game/SRResources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneLoader.h"

#include <algorithm>

namespace tw
{

void BallBounceParticles::Awake()
{
    World& world = GetGameObject().GetWorld();
    GameObject* parent = world.CreateObject("BounceParticlesParent");
    world.DontDestroyOnLoad(*parent);
    m_parentForUnusedSytems = parent;
    m_unusedSystems.reserve(NUM_SYSTEMS);
    m_usedSystems.reserve(NUM_SYSTEMS);
    // Subscribed before the template is loaded, so the early returns below do not skip it. The
    // lambda captures this, which is why OnDestroy disconnects it.
    m_sceneUnloadingConnection =
        world.SceneUnloading().Subscribe([this](const Scene&) { TakeBackEverySystem(); });

    const std::string_view path = SRResources::Templates::BounceBallParticles().Path();
    const auto objectTemplate = SceneLoader::LoadTemplate(path);
    if (!objectTemplate)
    {
        return; // the loader has said why
    }
    for (int i = 0; i < NUM_SYSTEMS; ++i)
    {
        GameObject* copy = SceneLoader::Instantiate(world, *objectTemplate, &parent->GetTransform());
        if (copy == nullptr)
        {
            // Stops with the copies made so far; the pool then works with fewer than NUM_SYSTEMS
            // systems.
            return;
        }
        world.DontDestroyOnLoad(*copy);
        ParticleSystem* system = copy->GetComponentInChildren<ParticleSystem>();
        if (system == nullptr)
        {
            Log::Error(Concat(path, ": the bounce effect has no ParticleSystem"));
            // The copy is of no use without a system, and further copies of the same template
            // would lack one too, so the loop ends here.
            world.Destroy(copy);
            return;
        }
        system->Stop(true);
        m_unusedSystems.push_back(system);
    }
}

void BallBounceParticles::OnDestroy()
{
    m_sceneUnloadingConnection.Disconnect();
}

void BallBounceParticles::TakeBackEverySystem()
{
    while (!m_usedSystems.empty())
    {
        // Goes by the system and not the ball, so a system whose ball has already gone is still
        // recovered.
        ParticleSystem* system = m_usedSystems.front().second.Get();
        m_usedSystems.erase(m_usedSystems.begin());
        if (system != nullptr)
        {
            ReturnToIdle(*system);
        }
    }
}

void BallBounceParticles::AddBounceParticles(Ball& ball)
{
    // Must come first: it guarantees that the front of the idle list taken below is a live system,
    // and that dead loans do not count.
    DropVanished();
    if (HasBounceParticles(ball))
    {
        return;
    }
    if (m_unusedSystems.empty())
    {
        // Moves the longest-playing system to the idle list, where the code below picks it up like
        // any other.
        RemoveOldestParticleSystem();
    }
    if (m_unusedSystems.empty())
    {
        return; // the pool could not be built
    }
    ParticleSystem* system = m_unusedSystems.front().Get();
    m_unusedSystems.erase(m_unusedSystems.begin());
    Transform& transform = system->GetTransform();
    transform.SetParent(&ball.GetTransform(), false);
    // Clears any offset or scale left from the last ball, so the effect sits at the centre of the
    // new one.
    transform.SetLocalPosition(Vector3::Zero());
    transform.SetLocalScale(Vector3::One());
    system->Play();
    // Appending keeps the list in lending order, which BallWithOldestParticles uses to settle
    // ties.
    m_usedSystems.emplace_back(&ball, system);
}

void BallBounceParticles::RemoveBounceParticles(Ball& ball)
{
    const auto it = std::find_if(m_usedSystems.begin(), m_usedSystems.end(),
                                 [&ball](const Lent& lent) { return lent.first.Get() == &ball; });
    if (it == m_usedSystems.end())
    {
        return;
    }
    ParticleSystem* system = it->second.Get();
    // The pointer is read before the erase, which invalidates the iterator. The entry goes even if
    // its system has vanished.
    m_usedSystems.erase(it);
    if (system == nullptr)
    {
        return;
    }
    ReturnToIdle(*system);
}

void BallBounceParticles::ReturnToIdle(ParticleSystem& system)
{
    system.Stop();
    if (GameObject* parent = m_parentForUnusedSytems.Get())
    {
        // Leaves the ball's hierarchy, so that destroying the ball later does not destroy the
        // pooled system with it.
        system.GetTransform().SetParent(&parent->GetTransform(), true);
    }
    m_unusedSystems.push_back(&system);
}

void BallBounceParticles::RemoveOldestParticleSystem()
{
    if (Ball* ball = BallWithOldestParticles())
    {
        RemoveBounceParticles(*ball);
    }
}

Ball* BallBounceParticles::BallWithOldestParticles() const
{
    Ball* oldest = nullptr;
    // Below any playback time from 0 up, so a system that has only just started can still be
    // chosen.
    float oldestTime = -1.0f;
    for (const auto& [ball, system] : m_usedSystems)
    {
        // The strict comparison keeps the earlier loan on a tie: times 2, 5 and 5 pick the second
        // entry.
        if (ball && system && system->Time() > oldestTime)
        {
            oldest = ball.Get();
            oldestTime = system->Time();
        }
    }
    return oldest;
}

bool BallBounceParticles::HasBounceParticles(const Ball& ball) const
{
    // Also false when the ball has an entry whose system was destroyed, since SystemOf then gives
    // null.
    return SystemOf(ball) != nullptr;
}

ParticleSystem* BallBounceParticles::SystemOf(const Ball& ball) const
{
    for (const auto& [lentTo, system] : m_usedSystems)
    {
        if (lentTo.Get() == &ball)
        {
            return system.Get();
        }
    }
    return nullptr;
}

void BallBounceParticles::DropVanished()
{
    // Only the entry is dropped: if the ball has gone but its system still lives, that system does
    // not return to the idle list here.
    std::erase_if(m_usedSystems, [](const Lent& lent) { return !lent.first || !lent.second; });
    std::erase_if(m_unusedSystems, [](const Ref<ParticleSystem>& system) { return !system; });
}

} // namespace tw
