// Ray casts of the Bullet backend: layer masks, triggers in or out, nearest hit first.

#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace tw
{

// ---- ray casts -------------------------------------------------------------------------------

namespace
{
// Filters what a ray meets and turns accepted hits into RaycastHit values, keeping either the
// nearest or the whole set. Bullet reports only a fraction of the ray, so the ends and length are
// kept to work out point and distance.
struct RayCallback : btCollisionWorld::RayResultCallback
{
    const PhysicsWorld::Impl& world;
    uint32_t layerMask;
    bool triggers;
    bool all;
    float length;
    btVector3 from;
    btVector3 to;
    RaycastHit closest;
    // Must be set before the cast when `all` is true, because addSingleResult then writes through
    // it; otherwise it stays null and unused.
    std::vector<RaycastHit>* hits = nullptr;

    RayCallback(const PhysicsWorld::Impl& w, uint32_t mask, bool includeTriggers, bool allHits, float len,
                const btVector3& f, const btVector3& t)
        : world(w), layerMask(mask), triggers(includeTriggers), all(allHits), length(len), from(f), to(t)
    {
    }

    // Rejects whole objects before their shapes are tested. It replaces Bullet's own group and
    // mask test; layers wait for addSingleResult, where the collider that was hit is known.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!triggers && (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0)
        {
            return false;
        }
        return object->getUserIndex() >= 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;
};
} // namespace

namespace
{
uint32_t ResolveRayCollider(const PhysicsWorld::Impl& w, const btCollisionWorld::LocalRayResult& result)
{
    // For a compound shape Bullet passes the child's index in m_triangleIndex. A result without
    // shape info counts as child 0.
    const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : 0;
    return w.ColliderOf(result.m_collisionObject, child);
}

// The returned fraction is where Bullet cuts the ray off. Rejected hits return the present value
// unchanged, so a collider on a masked layer does not hide what lies behind it.
btScalar RayCallback::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace)
{
    const uint32_t collider = ResolveRayCollider(world, result);
    if (collider == NONE)
    {
        return m_closestHitFraction;
    }
    const ColliderRecord& c = world.colliders.At(collider);
    // Layer 3, for example, is accepted when the bit of value 8 is set in the mask.
    if ((layerMask & (1u << c.layer)) == 0)
    {
        return m_closestHitFraction;
    }
    RaycastHit hit;
    hit.collider = world.ColliderHandle(collider);
    hit.body = world.bodies.Contains(c.body) ? c.body : BodyId{};
    hit.point = FromBt(from.lerp(to, result.m_hitFraction));
    const btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                                : result.m_collisionObject->getWorldTransform().getBasis() *
                                                      result.m_hitNormalLocal;
    hit.normal = FromBt(normal.normalized());
    // The ray runs exactly `length` from its origin, so a hit at fraction 0.25 of a ray of length
    // 40 is 10 away.
    hit.distance = result.m_hitFraction * length;
    // hasHit() tests this pointer, so it is set only after the collider and layer checks have
    // passed.
    m_collisionObject = result.m_collisionObject;
    if (all)
    {
        hits->push_back(hit);
        return m_closestHitFraction;
    }
    // Shortening the ray makes Bullet pass over anything farther, so the last hit stored is the
    // nearest.
    m_closestHitFraction = result.m_hitFraction;
    closest = hit;
    return result.m_hitFraction;
}
} // namespace

// Finds the nearest hit; `hit` is left untouched when the result is false.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit& hit, uint32_t layerMask, QueryTriggerInteraction triggers) const
{
    const Vector3 dir = direction.Normalized();
    const float length = std::min(maxDistance, MAX_RAY_DISTANCE);
    // Written as a negated comparison so that a NaN length is refused along with zero and negative
    // ones.
    if (dir.SqrMagnitude() == 0.0f || !(length > 0.0f))
    {
        return false;
    }
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    RayCallback callback(*m_impl, layerMask, triggers == QueryTriggerInteraction::Collide, false, length,
                         from, to);
    m_impl->world.rayTest(from, to, callback);
    if (!callback.hasHit())
    {
        return false;
    }
    hit = callback.closest;
    return true;
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                             std::vector<RaycastHit>& hits, uint32_t layerMask,
                             QueryTriggerInteraction triggers) const
{
    // Cleared before the early return, so a refused ray does not leave the hits of an earlier
    // call.
    hits.clear();
    const Vector3 dir = direction.Normalized();
    const float length = std::min(maxDistance, MAX_RAY_DISTANCE);
    if (dir.SqrMagnitude() == 0.0f || !(length > 0.0f))
    {
        return 0;
    }
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    RayCallback callback(*m_impl, layerMask, triggers == QueryTriggerInteraction::Collide, true, length, from,
                         to);
    callback.hits = &hits;
    m_impl->world.rayTest(from, to, callback);
    // Bullet does not report hits in order of distance. Equal distances are ordered by collider,
    // which keeps the result repeatable.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b)
              { return a.distance != b.distance ? a.distance < b.distance : a.collider < b.collider; });
    return static_cast<int>(hits.size());
}

} // namespace tw
