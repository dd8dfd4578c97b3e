#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <vector>

namespace tw
{

class Ball;
class BallBounceParticles;
class Material;
class PhysicMaterial;

// The pool of every ball in play. Added to the game controller's object at boot; its Awake builds
// MAX_NUM_BALLS balls from the "Ball" template under a "Balls" object that survives scene loads,
// hides them all, and adds the BallBounceParticles pool to the same object. Nothing is created or
// destroyed afterwards: Emit takes a free ball (the oldest active one when none is free) and
// Release gives it back.
//
// Current() is the live pool for emitters and goals; null before the pool exists, so callers test.
class BallController : public Component
{
public:
    static constexpr int MAX_NUM_BALLS = 128;

    // Raised for every released ball, once per Release, after the ball is hidden.
    Event<void(Ball&)> OnBallHidden;

    static BallController* Current();

    // Shows a free ball (the most recently freed one) with these arguments (Ball::Show) and returns
    // it. With every ball active, the oldest active ball is released first. Null only when the pool
    // could not be built.
    Ball* Emit(const Vector3& position, const Vector3& initialForce,
               const std::shared_ptr<Material>& overrideMaterial,
               const PhysicMaterial* overridePhysicsMaterial, float gravityMultiplier);
    // Hides the ball and raises OnBallHidden. An active pool ball also returns to the free list and
    // loses its bounce particles; any other ball (a scene ball, or one released twice) is only
    // hidden.
    void Release(Ball& ball);
    // Releases every active ball (oldest first), then gives every pool ball the local scale
    // `ballScale` and makes room for all of them in the physics world and the renderer, so no ball
    // that shows during play allocates. The game controller calls it on every level reset with the
    // level's ball scale.
    void Reset(const Vector3& ballScale);
    void AddBounceParticles(Ball& ball);

    const Vector3& DefaultBallScale() const { return m_defaultScale; }
    BallBounceParticles* BounceParticles() const;
    int ActiveCount() const { return static_cast<int>(m_activeList.size()); }
    int FreeCount() const { return static_cast<int>(m_freeList.size()); }
    // Active balls, oldest first.
    const std::vector<Ref<Ball>>& ActiveBalls() const { return m_activeList; }
    bool IsActive(const Ball& ball) const;

    void Awake() override;
    void OnDestroy() override;

private:
    // Makes room in the physics world and the renderer's list for every ball of the pool at once.
    void ReserveRoomForThePool();

    std::vector<Ref<Ball>> m_activeList;
    std::vector<Ref<Ball>> m_freeList;
    Ref<BallBounceParticles> m_bounceParticles;
    Vector3 m_defaultScale = Vector3::One();
};

} // namespace tw
