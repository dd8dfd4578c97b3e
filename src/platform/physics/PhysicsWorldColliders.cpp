// Colliders of the Bullet backend: shapes from their descriptions (bad sizes logged and
// replaced), a body's compound of solids, own collision objects for static colliders and triggers.

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace tw
{

// Builds the Bullet shape for d, and for a mesh also fills the arrays in c that the shape points
// into, so those must stay unchanged as long as the shape is used. movingBody is true for a
// collider on a dynamic body.
std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::MakeShape(ColliderRecord& c, const ColliderDesc& d,
                                                                bool movingBody)
{
    auto checkedRadius = [](float r, const char* what)
    {
        // The negated test catches NaN as well as negative values; infinity passes it and needs
        // the second check. A radius of -2 becomes 2, NaN becomes 0.5, and 0 is raised to MIN_SIZE
        // without an error.
        if (!(r >= 0.0f) || !std::isfinite(r))
        {
            Log::Error(Concat("physics: ", what, " radius ", r, " is not a size; using ",
                              std::isfinite(r) ? std::fabs(r) : 0.5f));
            r = std::isfinite(r) ? std::fabs(r) : 0.5f;
        }
        return std::max(r, MIN_SIZE);
    };
    // On an update c.btShape is still the old shape and may point into this data, so the caller
    // must have taken that shape out of use before.
    c.meshInterface.reset();
    c.edgeInfo.reset();
    c.meshVertices.clear();
    c.meshIndices.clear();
    switch (d.shape)
    {
    case ColliderShape::Sphere:
        return std::make_unique<btSphereShape>(checkedRadius(d.radius, "sphere collider"));
    case ColliderShape::Capsule:
    {
        const float r = checkedRadius(d.radius, "capsule collider");
        float h = d.height;
        if (!(h >= 0.0f) || !std::isfinite(h))
        {
            Log::Error(Concat("physics: capsule collider height ", h, " is not a size; using ", 2.0f * r));
            h = 2.0f * r;
        }
        // Bullet measures a capsule between the centres of its caps, ours from end to end. Radius
        // 0.5 and height 2 give 1; a height below the diameter gives 0, which is a sphere.
        const float cylinder = std::max(0.0f, h - 2.0f * r);
        switch (d.direction)
        {
        case CapsuleDirection::XAxis:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case CapsuleDirection::ZAxis:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        case CapsuleDirection::YAxis:
        case CapsuleDirection::NumDirections:
            break;
        }
        return std::make_unique<btCapsuleShape>(r, cylinder);
    }
    case ColliderShape::Box:
    {
        Vector3 size = d.size;
        if (!(size.x >= 0 && size.y >= 0 && size.z >= 0))
        {
            Log::Error(Concat("physics: box collider size (", size.x, ", ", size.y, ", ", size.z,
                              ") is negative; using its absolute value"));
            size = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
        }
        // Bullet takes half extents: a size of (2, 1, 1) becomes (1, 0.5, 0.5). Flat sides are
        // raised to MIN_SIZE.
        const btVector3 half(std::max(size.x * 0.5f, MIN_SIZE), std::max(size.y * 0.5f, MIN_SIZE),
                             std::max(size.z * 0.5f, MIN_SIZE));
        auto box = std::make_unique<btBoxShape>(half);
        // The margin shrinks with thin boxes, so it stays a small part of the thinnest half
        // extent: 0.05 gives 0.01, while 0.5 keeps 0.04. The box's outer size does not change with
        // it.
        box->setMargin(std::min(0.04f, 0.2f * half[half.minAxis()]));
        return box;
    }
    case ColliderShape::Mesh:
    case ColliderShape::NumShapes:
        break;
    }

    // Mesh: copy the triangles that are valid.
    const size_t vertexCount = d.mesh.vertices.size();
    // The vertices are copied because Bullet's triangle mesh keeps pointers to its input, and the
    // description's mesh need not outlive this call.
    for (const Vector3& v : d.mesh.vertices)
    {
        c.meshVertices.insert(c.meshVertices.end(), {v.x, v.y, v.z});
    }
    // Counts indices, not triangles. With 7 indices the last one is left over, so this starts at 1
    // and the loop below handles the triangles at 0 and 3.
    size_t dropped = d.mesh.indices.size() % 3;
    for (size_t t = 0; t + 2 < d.mesh.indices.size(); t += 3)
    {
        const uint32_t i0 = d.mesh.indices[t], i1 = d.mesh.indices[t + 1], i2 = d.mesh.indices[t + 2];
        // One bad index drops the whole triangle, since Bullet would read past the end of the
        // vertex array.
        if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount)
        {
            dropped += 3;
            continue;
        }
        c.meshIndices.insert(c.meshIndices.end(), {int(i0), int(i1), int(i2)});
    }
    if (dropped > 0)
    {
        Log::Error(Concat("physics: mesh collider has ", dropped, " indices outside its ", vertexCount,
                          " vertices or an unfinished triangle; those triangles are left out"));
    }
    if (vertexCount == 0)
    {
        Log::Error("physics: mesh collider has no mesh; it collides with nothing");
        return std::make_unique<btEmptyShape>();
    }
    bool convex = d.convex;
    // Bullet's triangle mesh shape is meant for objects that do not move by simulation and has no
    // usable inertia. A kinematic body may keep its concave mesh.
    if (!convex && movingBody)
    {
        Log::Error("physics: a concave mesh collider cannot move with a dynamic body; using its convex hull");
        convex = true;
    }
    if (convex)
    {
        // The hull is built from all vertices, also those no triangle uses, so it works without
        // any valid triangle. That is why the check for missing triangles comes after it.
        auto hull = std::make_unique<btConvexHullShape>(c.meshVertices.data(), static_cast<int>(vertexCount),
                                                        static_cast<int>(3 * sizeof(btScalar)));
        hull->optimizeConvexHull();
        // The hull shape made its own copy of the points, so the record's copy can go.
        c.meshVertices.clear();
        return hull;
    }
    if (c.meshIndices.empty())
    {
        Log::Error("physics: mesh collider has no triangles; it collides with nothing");
        return std::make_unique<btEmptyShape>();
    }
    // The interface stores pointers into c.meshIndices and c.meshVertices and copies nothing, so
    // neither vector may grow or be cleared while the mesh shape is in use.
    c.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertexCount), c.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    auto mesh = std::make_unique<btBvhTriangleMeshShape>(c.meshInterface.get(), true);
    // Records how neighbouring triangles meet, so that contacts on inner edges can be corrected
    // and objects do not catch on the seams. It takes effect together with the callback flag set
    // in SetUpColliderObject.
    c.edgeInfo = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(mesh.get(), c.edgeInfo.get());
    return mesh;
}

btTransform PhysicsWorld::Impl::ColliderWorldTransform(const ColliderRecord& c) const
{
    if (const BodyRecord* b = bodies.Get(c.body))
    {
        return b->rigidBody->getWorldTransform() * c.localTransform;
    }
    // Without a body, localTransform is itself the world pose, which is how SetStaticPose can
    // place the collider by writing it.
    return c.localTransform;
}

// Does nothing for a solid on a body, which has no object of its own, nor for a collider that is
// disabled or already in, so callers need not check.
void PhysicsWorld::Impl::AddColliderObjectToWorld(ColliderRecord& c)
{
    if (c.object == nullptr || c.inWorld || !c.enabled)
    {
        return;
    }
    const BodyRecord* b = bodies.Get(c.body);
    // A trigger of a disabled body stays out until SetBodyEnabled adds it again.
    if (b != nullptr && !b->enabled)
    {
        return;
    }
    // The pose may have changed while the object was out, and addCollisionObject computes the
    // broadphase box from it, so it is set first.
    c.object->setWorldTransform(ColliderWorldTransform(c));
    world.addCollisionObject(c.object.get(), Group(c.layer), Mask(c.layer));
    // A trigger on a body moves with it and has to stay active to be tested for overlaps. A static
    // one may sleep, as the moving partner of a pair is enough to get it tested.
    c.object->forceActivationState(b != nullptr ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c.inWorld = true;
}

void PhysicsWorld::Impl::RemoveColliderObjectFromWorld(ColliderRecord& c)
{
    if (c.object != nullptr && c.inWorld)
    {
        world.removeCollisionObject(c.object.get());
    }
    c.inWorld = false;
}

// Gives the collider its own collision object (no body, or a trigger) or none (solid on a body).
void PhysicsWorld::Impl::SetUpColliderObject(uint32_t index)
{
    ColliderRecord& c = colliders.At(index);
    // Flags, shape and layer may change below, so the object leaves the world and is added afresh
    // at the end.
    RemoveColliderObjectFromWorld(c);
    BodyRecord* b = bodies.Get(c.body);
    // A solid on a body is part of the rigid body's own shape, so a separate object would make it
    // collide twice.
    const bool own = b == nullptr || c.isTrigger;
    if (!own)
    {
        if (c.object != nullptr && b != nullptr)
        {
            c.object->setIgnoreCollisionCheck(b->rigidBody.get(), false);
        }
        c.object.reset();
        return;
    }
    if (c.object == nullptr)
    {
        c.object = std::make_unique<btCollisionObject>();
    }
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.btShape.get());
    o.setUserIndex(static_cast<int>(index));
    o.setUserIndex2(KIND_COLLIDER);
    // A trigger on a body is flagged kinematic because SyncTriggers moves it; without a body it
    // stays put and counts as static.
    int flags = b != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger)
    {
        // Overlaps are still found, but nothing is pushed apart.
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    if (c.edgeInfo != nullptr)
    {
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    }
    o.setCollisionFlags(flags);
    if (b != nullptr)
    {
        // A trigger usually overlaps the body that carries it, and that pair must not be reported.
        o.setIgnoreCollisionCheck(b->rigidBody.get(), true);
    }
    AddColliderObjectToWorld(c);
}

void PhysicsWorld::Impl::DetachFromBody(uint32_t index)
{
    ColliderRecord& c = colliders.At(index);
    if (BodyRecord* b = bodies.Get(c.body))
    {
        // Solids need no such step: RebuildBodyShape collects them anew from the collider records.
        std::erase(b->triggers, index);
    }
}

// Places a collider on its body's shape or its own object after its shape or flags changed.
void PhysicsWorld::Impl::Attach(uint32_t index)
{
    ColliderRecord& c = colliders.At(index);
    if (BodyRecord* b = bodies.Get(c.body))
    {
        // Erasing before the push keeps the index from being listed twice when Attach runs again
        // for the same trigger.
        std::erase(b->triggers, index);
        if (c.isTrigger)
        {
            b->triggers.push_back(index);
        }
        SetUpColliderObject(index);
        // Rebuilds for triggers too, because a collider that has just become one must leave the
        // compound, and a body without solids takes its layer from b->triggers, updated above.
        RebuildBodyShape(c.body.index);
    }
    else
    {
        SetUpColliderObject(index);
    }
}

// Maps an object from a Bullet contact or query back to a collider slot. For a compound body
// childIndex picks the solid: with solids {4, 9} child 1 gives 9, while -1 or an index out of
// range falls back to 4.
uint32_t PhysicsWorld::Impl::ColliderOf(const btCollisionObject* object, int childIndex) const
{
    const int index = object->getUserIndex();
    // Bullet's default user index is -1, so objects that were not set up by this code yield NONE.
    if (index < 0)
    {
        return NONE;
    }
    if (object->getUserIndex2() == KIND_COLLIDER)
    {
        return static_cast<uint32_t>(index);
    }
    const BodyRecord& b = bodies.At(static_cast<uint32_t>(index));
    if (b.solids.empty())
    {
        return NONE;
    }
    if (b.compound == nullptr)
    {
        return b.solids[0];
    }
    return childIndex >= 0 && static_cast<size_t>(childIndex) < b.solids.size()
               ? b.solids[static_cast<size_t>(childIndex)]
               : b.solids[0];
}

bool PhysicsWorld::Impl::ColliderLive(ColliderId id) const
{
    const ColliderRecord* c = colliders.Get(id);
    if (c == nullptr || !c->enabled)
    {
        return false;
    }
    const BodyRecord* b = bodies.Get(c->body);
    // A collider with no body needs just its own enabled flag. If the handle names a body that is
    // gone, the collider does not count as live.
    return c->body.IsNone() || (b != nullptr && b->enabled);
}

// Must run after a body's transform changes, as triggers are separate objects. It uses the same
// body * local product as ColliderWorldTransform, so both agree on the pose.
void PhysicsWorld::Impl::SyncTriggers(const BodyRecord& b)
{
    for (uint32_t ti : b.triggers)
    {
        ColliderRecord& c = colliders.At(ti);
        if (c.object != nullptr)
        {
            c.object->setWorldTransform(b.rigidBody->getWorldTransform() * c.localTransform);
        }
    }
}

// ---- colliders -------------------------------------------------------------------------------

ColliderId PhysicsWorld::CreateCollider(BodyId body, const ColliderDesc& desc,
                                        const PhysicsMaterial& material)
{
    Impl& w = *m_impl;
    if (!body.IsNone() && !w.bodies.Contains(body))
    {
        Log::Error("physics: collider created on a body that no longer exists; made static");
        body = {};
    }
    const uint32_t index = w.colliders.Insert().index;
    ColliderRecord& c = w.colliders.At(index);
    c.body = body;
    c.material = material;
    c.layer = Impl::ValidLayer(desc.layer);
    c.shape = desc.shape;
    c.isTrigger = desc.isTrigger;
    c.center = ToBt(desc.center);
    // The centre is applied inside the local pose and therefore turns with it. Without rotation, a
    // local position of (0, 1, 0) and a centre of (0, 0.5, 0) put the shape at (0, 1.5, 0).
    // c.center is kept so that SetStaticPose can apply it again.
    c.localTransform = ToBt(desc.localPose) * btTransform(btQuaternion::getIdentity(), c.center);
    const BodyRecord* b = w.bodies.Get(body);
    // Needs the mesh data of c and has to come before Attach, which hands the finished shape to
    // the body or to the collider's own object.
    c.btShape = w.MakeShape(c, desc, b != nullptr && !b->kinematic);
    w.Attach(index);
    return w.ColliderHandle(index);
}

void PhysicsWorld::DestroyCollider(ColliderId collider)
{
    Impl& w = *m_impl;
    ColliderRecord* c = w.colliders.Get(collider);
    if (c == nullptr)
    {
        return;
    }
    // Copied because the record is given up at the end and the body is still needed until then.
    const BodyId body = c->body;
    w.RemoveColliderObjectFromWorld(*c);
    w.DetachFromBody(collider.index);
    // The body's shape may still reference this collider's shape: rebuild it before freeing.
    c->enabled = false;
    if (w.bodies.Contains(body))
    {
        // With enabled cleared, the rebuild passes over this collider, and afterwards the body's
        // shape no longer points at the one FreeSlot is about to release.
        w.RebuildBodyShape(body.index);
    }
    FreeSlot(w.colliders, collider.index);
}

void PhysicsWorld::ReserveColliders(int count)
{
    if (count > 0)
    {
        m_impl->colliders.ReserveFree(static_cast<uint32_t>(count));
    }
}

bool PhysicsWorld::IsValid(ColliderId collider) const
{
    return m_impl->colliders.Contains(collider);
}

void PhysicsWorld::UpdateCollider(ColliderId collider, const ColliderDesc& desc)
{
    Impl& w = *m_impl;
    ColliderRecord* c = w.colliders.Get(collider);
    if (c == nullptr)
    {
        return;
    }
    w.RemoveColliderObjectFromWorld(*c);
    // Detach first so no body shape refers to the old shape when it goes.
    const bool enabled = c->enabled;
    // Clearing the flag is what makes the rebuild leave this collider out; the caller's setting is
    // restored before Attach, which reads it.
    c->enabled = false;
    if (w.bodies.Contains(c->body))
    {
        w.RebuildBodyShape(c->body.index);
    }
    c = w.colliders.Get(collider);
    if (c->object != nullptr)
    {
        // The object is reused, and until Attach gives it the new shape it would point at one that
        // is destroyed by the assignment of btShape below.
        c->object->setCollisionShape(&w.emptyShape);
    }
    c->enabled = enabled;
    c->layer = Impl::ValidLayer(desc.layer);
    c->shape = desc.shape;
    c->isTrigger = desc.isTrigger;
    c->center = ToBt(desc.center);
    c->localTransform = ToBt(desc.localPose) * btTransform(btQuaternion::getIdentity(), c->center);
    const BodyRecord* b = w.bodies.Get(c->body);
    c->btShape = w.MakeShape(*c, desc, b != nullptr && !b->kinematic);
    w.Attach(collider.index);
}

void PhysicsWorld::SetColliderEnabled(ColliderId collider, bool enabled)
{
    Impl& w = *m_impl;
    ColliderRecord* c = w.colliders.Get(collider);
    if (c == nullptr || c->enabled == enabled)
    {
        return;
    }
    c->enabled = enabled;
    if (c->object != nullptr)
    {
        if (enabled)
        {
            // Takes the current pose of the body and stays without effect while that body is
            // disabled.
            w.AddColliderObjectToWorld(*c);
        }
        else
        {
            w.RemoveColliderObjectFromWorld(*c);
        }
    }
    // Triggers are not part of the body's shape, so toggling one needs no rebuild.
    if (!c->isTrigger && w.bodies.Contains(c->body))
    {
        w.RebuildBodyShape(c->body.index);
    }
}

bool PhysicsWorld::IsColliderEnabled(ColliderId collider) const
{
    const ColliderRecord* c = m_impl->colliders.Get(collider);
    return c != nullptr && c->enabled;
}

BodyId PhysicsWorld::ColliderBody(ColliderId collider) const
{
    const ColliderRecord* c = m_impl->colliders.Get(collider);
    // The stored handle may name a body that is gone; callers then get none instead of a stale
    // handle.
    return c != nullptr && m_impl->bodies.Contains(c->body) ? c->body : BodyId{};
}

void PhysicsWorld::SetMaterial(ColliderId collider, const PhysicsMaterial& material)
{
    if (ColliderRecord* c = m_impl->colliders.Get(collider))
    {
        c->material = material;
    }
}

PhysicsMaterial PhysicsWorld::Material(ColliderId collider) const
{
    const ColliderRecord* c = m_impl->colliders.Get(collider);
    return c != nullptr ? c->material : PhysicsMaterial{};
}

void PhysicsWorld::SetTrigger(ColliderId collider, bool isTrigger)
{
    Impl& w = *m_impl;
    ColliderRecord* c = w.colliders.Get(collider);
    if (c == nullptr || c->isTrigger == isTrigger)
    {
        return;
    }
    c->isTrigger = isTrigger;
    // A static collider just needs its object's flags changed. On a body, turning solid into
    // trigger or back moves the shape between the compound and an object of its own, which Attach
    // does in both directions.
    if (c->body.IsNone())
    {
        w.SetUpColliderObject(collider.index);
    }
    else
    {
        w.Attach(collider.index);
    }
}

bool PhysicsWorld::IsTrigger(ColliderId collider) const
{
    const ColliderRecord* c = m_impl->colliders.Get(collider);
    return c != nullptr && c->isTrigger;
}

void PhysicsWorld::SetLayer(ColliderId collider, int layer)
{
    Impl& w = *m_impl;
    ColliderRecord* c = w.colliders.Get(collider);
    if (c == nullptr)
    {
        return;
    }
    c->layer = Impl::ValidLayer(layer);
    if (c->object != nullptr && c->inWorld)
    {
        // Bullet reads group and mask when an object is added, so a new layer takes effect by
        // removing it and adding it again.
        w.RemoveColliderObjectFromWorld(*c);
        w.AddColliderObjectToWorld(*c);
    }
    // The body takes its layer from its first solid, so the rebuild picks the layer again and adds
    // the body with the matching filter.
    if (!c->isTrigger && w.bodies.Contains(c->body))
    {
        w.RebuildBodyShape(c->body.index);
    }
}

int PhysicsWorld::Layer(ColliderId collider) const
{
    const ColliderRecord* c = m_impl->colliders.Get(collider);
    return c != nullptr ? c->layer : 0;
}

void PhysicsWorld::SetStaticPose(ColliderId collider, const Pose& pose)
{
    ColliderRecord* c = m_impl->colliders.Get(collider);
    if (c == nullptr || !c->body.IsNone())
    {
        return;
    }
    // The centre is part of localTransform, so it has to be applied again to each new pose or the
    // shape would jump by that offset.
    c->localTransform = ToBt(pose) * btTransform(btQuaternion::getIdentity(), c->center);
    if (c->object != nullptr)
    {
        c->object->setWorldTransform(c->localTransform);
        if (c->inWorld)
        {
            // Lets queries made before the next step find the collider at its new place. An object
            // outside the world gets its box when it is added.
            m_impl->world.updateSingleAabb(c->object.get());
        }
    }
}

Bounds PhysicsWorld::ColliderBounds(ColliderId collider) const
{
    const ColliderRecord* c = m_impl->colliders.Get(collider);
    if (c == nullptr || c->btShape == nullptr)
    {
        return {};
    }
    btVector3 lo, hi;
    // Computed from the shape and the current pose, not from a collision object, so it also works
    // for solids on a body and for disabled colliders.
    c->btShape->getAabb(m_impl->ColliderWorldTransform(*c), lo, hi);
    return Bounds::MinMax(FromBt(lo), FromBt(hi));
}

void PhysicsWorld::SetUserData(ColliderId collider, void* userData)
{
    if (ColliderRecord* c = m_impl->colliders.Get(collider))
    {
        c->userData = userData;
    }
}

void* PhysicsWorld::UserData(ColliderId collider) const
{
    const ColliderRecord* c = m_impl->colliders.Get(collider);
    return c != nullptr ? c->userData : nullptr;
}

} // namespace tw
