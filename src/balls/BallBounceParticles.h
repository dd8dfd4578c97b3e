#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <utility>
#include <vector>

namespace tw
{

class Ball;
class ParticleSystem;

// The pool of bounce effects that elements attach to balls: NUM_SYSTEMS particle systems made
// once at Awake from the "BounceBallParticles" template, kept idle under "BounceParticlesParent"
// (both survive scene loads) and lent to at most NUM_SYSTEMS balls at a time. When every system
// is lent, the one that has played longest is taken back for the next ball. Every system lives for
// the whole run: before a scene unloads, every lent system is taken back, so a scene's own ball
// that carried one cannot take it down with the scene.
class BallBounceParticles : public Component
{
public:
    static constexpr int NUM_SYSTEMS = 10;

    // Lends a system to `ball` (nothing when it has one): parented to the ball at its centre,
    // playing. Takes the oldest lent system back first when none is idle.
    void AddBounceParticles(Ball& ball);
    // Takes the ball's system back (nothing when it has none): stopped, so its live particles
    // fade out on their own, and returned to the idle parent.
    void RemoveBounceParticles(Ball& ball);
    void RemoveOldestParticleSystem();
    // The ball whose system has the largest playback time (the first lent on a tie); null when no
    // system is lent.
    Ball* BallWithOldestParticles() const;

    bool HasBounceParticles(const Ball& ball) const;
    ParticleSystem* SystemOf(const Ball& ball) const;
    int UnusedSystemCount() const { return static_cast<int>(m_unusedSystems.size()); }
    int UsedSystemCount() const { return static_cast<int>(m_usedSystems.size()); }

    void Awake() override;
    void OnDestroy() override;

private:
    using Lent = std::pair<Ref<Ball>, Ref<ParticleSystem>>;

    // Forgets lent systems whose ball or system went with an unloaded scene.
    void DropVanished();
    void TakeBackEverySystem();
    // Stopped (its live particles fade out on their own) and back under the idle parent.
    void ReturnToIdle(ParticleSystem& system);

    std::vector<Ref<ParticleSystem>> m_unusedSystems;
    // Lent systems in the order they were lent.
    std::vector<Lent> m_usedSystems;
    Ref<GameObject> m_parentForUnusedSytems;
    ScopedConnection m_sceneUnloadingConnection;
};

} // namespace tw
