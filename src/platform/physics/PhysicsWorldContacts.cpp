// Contacts of the Bullet backend: our materials written into the contact points before the
// solver, and after the step one sorted pair list whose comparison with the last step's gives
// enter, stay and exit (see the design note in PhysicsWorld.cpp).

#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace tw
{

namespace
{

// Bullet's contact normal points from side B towards side A, so exchanging the sides also negates
// it. Part and triangle indices travel with their side. The function undoes itself when applied
// twice, which EdgeFixContactAdded relies on to give the point back in its original order.
void SwapSides(btManifoldPoint& cp)
{
    std::swap(cp.m_localPointA, cp.m_localPointB);
    std::swap(cp.m_positionWorldOnA, cp.m_positionWorldOnB);
    cp.m_normalWorldOnB = -cp.m_normalWorldOnB;
    std::swap(cp.m_partId0, cp.m_partId1);
    std::swap(cp.m_index0, cp.m_index1);
}

bool IsEdgeFixedTriangle(const btCollisionObjectWrapper* wrap)
{
    // While Bullet collides against a mesh, the wrapper holds the single triangle being tested and
    // the collision object still holds the whole mesh, so both are checked.
    if (wrap->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE)
    {
        return false;
    }
    const btCollisionShape* root = wrap->getCollisionObject()->getCollisionShape();
    // The type test must come first because it makes the cast valid. A mesh without a triangle
    // info map has no edge data, so its contacts are left as they are.
    return root->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE &&
           static_cast<const btBvhTriangleMeshShape*>(root)->getTriangleInfoMap() != nullptr;
}

} // namespace

// Smooths contacts on the inner edges of static meshes so balls roll over seams instead of
// bumping. Bullet's utility expects the triangle on side B, so points with the mesh on side A are
// flipped around it.
bool EdgeFixContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* obj0, int partId0, int index0,
                         const btCollisionObjectWrapper* obj1, int partId1, int index1)
{
    if (IsEdgeFixedTriangle(obj1))
    {
        btAdjustInternalEdgeContacts(cp, obj1, obj0, partId1, index1);
    }
    else if (IsEdgeFixedTriangle(obj0))
    {
        SwapSides(cp);
        btAdjustInternalEdgeContacts(cp, obj0, obj1, partId0, index0);
        SwapSides(cp);
    }
    return true;
}

const PhysicsMaterial* PhysicsWorld::Impl::MaterialOf(uint32_t collider) const
{
    return collider == NONE ? nullptr : &colliders.At(collider).material;
}

bool PhysicsWorld::Impl::IsCompoundObject(const btCollisionObject* object) const
{
    return object->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
}

// Velocity of side 0 minus velocity of side 1, each taken at its own contact point so that spin
// counts. A null body adds nothing, so against a plain collision object the result is just the
// other side's velocity.
btVector3 PhysicsWorld::Impl::RelativeVelocity(const btRigidBody* r0, const btRigidBody* r1,
                                               const btManifoldPoint& cp)
{
    btVector3 relative(0, 0, 0);
    if (r0 != nullptr)
    {
        relative += r0->getVelocityInLocalPoint(cp.getPositionWorldOnA() - r0->getCenterOfMassPosition());
    }
    if (r1 != nullptr)
    {
        relative -= r1->getVelocityInLocalPoint(cp.getPositionWorldOnB() - r1->getCenterOfMassPosition());
    }
    return relative;
}

// Predictive (continuous-collision) contacts keep Bullet's zero restitution so a ball does not
// bounce off a wall it has not reached yet; they get our friction.
void PhysicsWorld::Impl::ApplyMaterials(btPersistentManifold& m, bool predictive)
{
    const int n = m.getNumContacts();
    if (n == 0)
    {
        return;
    }
    const btCollisionObject* o0 = m.getBody0();
    const btCollisionObject* o1 = m.getBody1();
    const btRigidBody* r0 = btRigidBody::upcast(o0);
    const btRigidBody* r1 = btRigidBody::upcast(o1);
    // In a compound, each point can belong to a different child and so to a different collider.
    // Without one, a single lookup serves the whole manifold.
    const bool perPoint = IsCompoundObject(o0) || IsCompoundObject(o1);
    uint32_t c0 = NONE, c1 = NONE;
    CombinedMaterial combined;
    for (int p = 0; p < n; ++p)
    {
        btManifoldPoint& cp = m.getContactPoint(p);
        if (p == 0 || perPoint)
        {
            const uint32_t n0 = ColliderOf(o0, cp.m_index0);
            const uint32_t n1 = ColliderOf(o1, cp.m_index1);
            if (n0 == NONE || n1 == NONE)
            {
                // A point with no known collider keeps the friction and restitution Bullet gave
                // it.
                continue;
            }
            // Neighbouring points often share their colliders, so the materials are combined again
            // only when the pair changes.
            if (n0 != c0 || n1 != c1)
            {
                c0 = n0;
                c1 = n1;
                combined = CombinedMaterial::Of(colliders.At(c0).material, colliders.At(c1).material);
            }
        }
        else if (c0 == NONE)
        {
            // The lookup at point 0 failed and holds for the whole manifold, so the remaining
            // points are skipped too.
            continue;
        }
        float friction = combined.dynamicFriction;
        if (combined.staticFriction != combined.dynamicFriction)
        {
            const btVector3 relative = RelativeVelocity(r0, r1, cp);
            // Removing the part along the normal leaves the sliding speed. With relative (3, -1,
            // 0) and normal (0, 1, 0), the dot product is -1 and the tangential part is (3, 0, 0).
            // Its squared length of 9 is far above 0.05 squared, 0.0025, so dynamic friction
            // stays.
            const btVector3 tangential = relative - cp.m_normalWorldOnB * relative.dot(cp.m_normalWorldOnB);
            if (tangential.length2() < STATIC_FRICTION_SPEED * STATIC_FRICTION_SPEED)
            {
                friction = combined.staticFriction;
            }
        }
        cp.m_combinedFriction = friction;
        if (!predictive)
        {
            cp.m_combinedRestitution = combined.bounciness;
        }
    }
}

void PhysicsWorld::Impl::ApplyMaterials(btAlignedObjectArray<btPersistentManifold*>& predictive)
{
    const int count = dispatcher.getNumManifolds();
    btPersistentManifold** manifolds = dispatcher.getInternalManifoldPointer();
    for (int i = 0; i < count; ++i)
    {
        ApplyMaterials(*manifolds[i], false);
    }
    for (int i = 0; i < predictive.size(); ++i)
    {
        ApplyMaterials(*predictive[i], true);
    }
}

void PhysicsWorld::Impl::GatherContacts()
{
    // Swapping vectors exchanges their buffers without moving elements, so the spans inside
    // previousPairs still point into previousPoints. The two swaps belong together, and both must
    // come before the clears.
    std::swap(pairs, previousPairs);
    std::swap(points, previousPoints);
    pairs.clear();
    points.clear();
    rawPoints.clear();
    sortKeys.clear();

    const int count = dispatcher.getNumManifolds();
    btPersistentManifold** manifolds = dispatcher.getInternalManifoldPointer();
    for (int i = 0; i < count; ++i)
    {
        const btPersistentManifold* m = manifolds[i];
        const int n = m->getNumContacts();
        if (n == 0)
        {
            continue;
        }
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // One side without contact response is enough to make the whole manifold a trigger
        // overlap.
        const bool trigger = ((o0->getCollisionFlags() | o1->getCollisionFlags()) &
                              btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        const btRigidBody* r0 = btRigidBody::upcast(o0);
        const btRigidBody* r1 = btRigidBody::upcast(o1);
        const bool perPoint = IsCompoundObject(o0) || IsCompoundObject(o1);
        // Solid points count up to a small gap, while triggers need real overlap. A distance of
        // 0.006 is a touch for a solid pair and nothing for a trigger.
        const float limit = trigger ? 0.0f : CONTACT_OFFSET;
        uint32_t a = NONE, b = NONE;
        Vector3 relative;
        for (int p = 0; p < n; ++p)
        {
            const btManifoldPoint& cp = m->getContactPoint(p);
            if (cp.getDistance() > limit)
            {
                continue;
            }
            if (a == NONE || perPoint)
            {
                a = ColliderOf(o0, cp.m_index0);
                b = ColliderOf(o1, cp.m_index1);
                if (a == NONE || b == NONE || a == b)
                {
                    // Resetting a marks the lookup as failed, so the next point tries again. Past
                    // this check, both indices are valid and different.
                    a = NONE;
                    continue;
                }
                // Outside compounds this is computed once, at the first point within the limit,
                // and reused for the manifold's other points.
                relative = FromBt(RelativeVelocity(r0, r1, cp));
            }
            RawPoint raw{a, b, trigger, {}, relative};
            raw.point.normal = FromBt(cp.m_normalWorldOnB);
            if (!trigger)
            {
                raw.point.point = FromBt((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
                raw.point.separation = cp.getDistance();
                raw.point.impulse = cp.getAppliedImpulse();
            }
            // The lower index goes first, so a pair has one identity whichever way round Bullet
            // reports it. Colliders 9 and 4 with normal (0, 1, 0) become 4 and 9 with (0, -1, 0);
            // the normal always points from b towards a.
            if (a > b)
            {
                std::swap(raw.a, raw.b);
                raw.point.normal = -raw.point.normal;
                raw.relativeVelocity = -raw.relativeVelocity;
            }
            // Packs a, b and the trigger bit in the order KeyLess compares them, which the merge
            // in DispatchContacts depends on. For a = 3, b = 5 and a trigger, the key is 3 * 2^33
            // + 10 + 1. The layout leaves 31 bits for a.
            const uint64_t key = (uint64_t(raw.a) << 33) | (uint64_t(raw.b) << 1) | (trigger ? 1u : 0u);
            sortKeys.push_back({key, static_cast<uint32_t>(rawPoints.size())});
            rawPoints.push_back(raw);
        }
    }

    // Ties keep manifold order, so the points of a pair come out the same way every run.
    std::sort(sortKeys.begin(), sortKeys.end(),
              [](const SortKey& x, const SortKey& y)
              { return x.key != y.key ? x.key < y.key : x.index < y.index; });

    // Points first, spans after: the points vector must not move once spans point into it.
    pairRanges.clear();
    size_t i = 0;
    while (i < sortKeys.size())
    {
        const RawPoint& first = rawPoints[sortKeys[i].index];
        ContactPair pair;
        pair.colliderA = ColliderHandle(first.a);
        pair.colliderB = ColliderHandle(first.b);
        pair.bodyA = colliders.At(first.a).body;
        pair.bodyB = colliders.At(first.b).body;
        pair.isTrigger = first.trigger;
        // Several points, even from several manifolds, can share a key; the pair takes the
        // velocity of the first in sorted order.
        pair.relativeVelocity = first.relativeVelocity;
        const size_t begin = points.size();
        size_t j = i;
        for (; j < sortKeys.size() && sortKeys[j].key == sortKeys[i].key; ++j)
        {
            if (!first.trigger)
            {
                const ContactPoint& point = rawPoints[sortKeys[j].index].point;
                points.push_back(point);
                // Sums the impulses as vectors: two points with normal (0, 1, 0) and impulses 2
                // and 3 add (0, 5, 0).
                pair.impulse += point.normal * point.impulse;
            }
        }
        pairs.push_back(pair);
        // Offset and length stay correct when the points vector reallocates, unlike a pointer.
        // Trigger pairs get length 0.
        pairRanges.emplace_back(begin, points.size() - begin);
        i = j;
    }
    for (size_t p = 0; p < pairs.size(); ++p)
    {
        pairs[p].points =
            std::span<const ContactPoint>(points.data() + pairRanges[p].first, pairRanges[p].second);
    }
}

bool PhysicsWorld::Impl::KeyLess(const ContactPair& x, const ContactPair& y)
{
    if (x.colliderA.index != y.colliderA.index)
    {
        return x.colliderA.index < y.colliderA.index;
    }
    if (x.colliderB.index != y.colliderB.index)
    {
        return x.colliderB.index < y.colliderB.index;
    }
    if (x.isTrigger != y.isTrigger)
    {
        return x.isTrigger < y.isTrigger;
    }
    // Generations only matter between steps. If a slot was reused, the old and new pairs share
    // indices but differ here, so they are not merged into a stay.
    if (x.colliderA.generation != y.colliderA.generation)
    {
        return x.colliderA.generation < y.colliderA.generation;
    }
    return x.colliderB.generation < y.colliderB.generation;
}

void PhysicsWorld::Impl::Raise(ContactEventType type, const ContactPair& pair)
{
    // Checked for each event, since an earlier callback may have changed the listener or the
    // colliders. Exits are dropped as well when a collider is no longer live.
    if (listener != nullptr && ColliderLive(pair.colliderA) && ColliderLive(pair.colliderB))
    {
        listener->OnContact(type, pair);
    }
}

// Walks both sorted lists together, as in a merge. If the last step had pairs P and Q and this one
// has Q and R, in that order, the listener gets exit for P, stay for Q and enter for R.
void PhysicsWorld::Impl::DispatchContacts()
{
    if (listener == nullptr)
    {
        return;
    }
    size_t c = 0;
    size_t p = 0;
    // Indices, not iterators: the vectors do not change during dispatch, but stay defensive.
    while (c < pairs.size() || p < previousPairs.size())
    {
        if (p >= previousPairs.size() || (c < pairs.size() && KeyLess(pairs[c], previousPairs[p])))
        {
            const ContactPair& pair = pairs[c++];
            Raise(pair.isTrigger ? ContactEventType::TriggerEnter : ContactEventType::CollisionEnter, pair);
            // A trigger's occupant stays in every step it overlaps, the first one included, so
            // in-volume forces act from the step the ball arrives.
            if (pair.isTrigger)
            {
                Raise(ContactEventType::TriggerStay, pair);
            }
        }
        else if (c >= pairs.size() || KeyLess(previousPairs[p], pairs[c]))
        {
            // Works on a copy so that the old points and impulse can be cleared for the event. The
            // relative velocity remains the one from the last step the pair touched.
            ContactPair pair = previousPairs[p++];
            pair.points = {};
            pair.impulse = {};
            Raise(pair.isTrigger ? ContactEventType::TriggerExit : ContactEventType::CollisionExit, pair);
        }
        else
        {
            // Neither key is less, so it is the same pair in both steps. Both indices advance, and
            // the listener sees the current step's data.
            const ContactPair& pair = pairs[c++];
            ++p;
            Raise(pair.isTrigger ? ContactEventType::TriggerStay : ContactEventType::CollisionStay, pair);
        }
    }
}

} // namespace tw
