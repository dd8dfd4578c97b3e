/*
 * Stores each pose relative to the parent and answers world-space questions by recursing up
 * m_parent. World setters go the other way: they convert the requested value into the parent's
 * space and store the local result. m_parent and the parent's m_children describe the same link
 * from both ends, so SetParent updates them together. Pose and parent changes end in Touch, which
 * bumps the change counter through the whole subtree.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace tw
{

namespace
{
// A zero axis yields zero instead of infinity, so (2, 0, 4) becomes (0.5, 0, 0.25) and a flattened
// axis collapses to 0 when mapped back.
Vector3 SafeInverseScale(const Vector3& s)
{
    return {s.x != 0.0f ? 1.0f / s.x : 0.0f, s.y != 0.0f ? 1.0f / s.y : 0.0f,
            s.z != 0.0f ? 1.0f / s.z : 0.0f};
}
} // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == m_parent)
    {
        return;
    }
    // IsChildOf walks upwards without a bound, so a cycle would make it and the recursive queries
    // run forever.
    if (parent && (parent == this || parent->IsChildOf(*this)))
    {
        Log::Error(Concat("Transform: cannot parent '", m_owner->Name(), "' under its own descendant '",
                          parent->m_owner->Name(), "'"));
        return;
    }
    // The world pose must be read before m_parent changes, because these queries go through the
    // old parent chain.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();
    if (m_parent)
    {
        std::erase(m_parent->m_children, this);
    }
    m_parent = parent;
    if (m_parent)
    {
        m_parent->m_children.push_back(this);
    }
    if (worldPositionStays)
    {
        SetPositionAndRotation(worldPos, worldRot);
        const Vector3 parentScale = m_parent ? m_parent->LossyScale() : Vector3::One();
        // Scale is divided out per axis: world scale 6 under a parent of scale 2 gives local 3,
        // and under a parent of scale 0 gives 0.
        m_localScale = Vector3::Scale(worldScale, SafeInverseScale(parentScale));
    }
    // Needed even after the setters above, since with worldPositionStays false nothing else has
    // counted the move.
    Touch();
    m_owner->OnParentChanged();
}

Transform* Transform::GetChild(int index) const
{
    return index >= 0 && index < ChildCount() ? m_children[static_cast<size_t>(index)] : nullptr;
}

int Transform::SiblingIndex() const
{
    if (!m_parent)
    {
        return 0;
    }
    const auto& siblings = m_parent->m_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (!m_parent)
    {
        return;
    }
    auto& siblings = m_parent->m_children;
    std::erase(siblings, this);
    // Clamped after the removal: with three siblings, index 5 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

Transform* Transform::Root()
{
    Transform* t = this;
    while (t->m_parent)
    {
        t = t->m_parent;
    }
    return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    // The walk starts at this transform, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->m_parent)
    {
        if (t == &ancestor)
        {
            return true;
        }
    }
    return false;
}

// For "Arm/Hand" the first pass matches "Arm" and the second searches its children for "Hand". The
// first child with a matching name is taken without backtracking to later namesakes, and an empty
// path returns this transform.
Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    while (!path.empty())
    {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->m_children)
        {
            if (child->m_owner->Name() == name)
            {
                next = child;
                break;
            }
        }
        if (!next)
        {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

void Transform::SetLocalPosition(const Vector3& p)
{
    m_localPosition = p;
    Touch();
}

void Transform::SetLocalRotation(const Quaternion& q)
{
    m_localRotation = q.Normalized();
    Touch();
}

void Transform::SetLocalScale(const Vector3& s)
{
    m_localScale = s;
    Touch();
}

Vector3 Transform::TransformPoint(const Vector3& local) const
{
    // Scale, then rotation, then translation; InverseTransformPoint undoes them in the opposite
    // order, starting from the topmost ancestor.
    const Vector3 inParent = m_localPosition + m_localRotation * Vector3::Scale(m_localScale, local);
    return m_parent ? m_parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const
{
    const Vector3 inParent = m_parent ? m_parent->InverseTransformPoint(world) : world;
    return Vector3::Scale(SafeInverseScale(m_localScale),
                          Quaternion::Inverse(m_localRotation) * (inParent - m_localPosition));
}

Vector3 Transform::TransformVector(const Vector3& local) const
{
    // Leaves out m_localPosition, so offsets are scaled and rotated but not moved.
    const Vector3 inParent = m_localRotation * Vector3::Scale(m_localScale, local);
    return m_parent ? m_parent->TransformVector(inParent) : inParent;
}

Vector3 Transform::Position() const
{
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

Quaternion Transform::Rotation() const
{
    return m_parent ? (m_parent->Rotation() * m_localRotation).Normalized() : m_localRotation;
}

Vector3 Transform::LossyScale() const
{
    return m_parent ? Vector3::Scale(m_parent->LossyScale(), m_localScale) : m_localScale;
}

void Transform::SetPosition(const Vector3& p)
{
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(p) : p;
    Touch();
}

void Transform::SetRotation(const Quaternion& q)
{
    // Solves parent * local = q for local; normalizing keeps rounding errors from building up.
    m_localRotation = (m_parent ? Quaternion::Inverse(m_parent->Rotation()) * q : q).Normalized();
    Touch();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q)
{
    SetPosition(p);
    SetRotation(q);
}

Matrix4x4 Transform::LocalToWorldMatrix() const
{
    const Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
    return m_parent ? m_parent->LocalToWorldMatrix() * local : local;
}

void Transform::Translate(const Vector3& delta, Space space)
{
    // TransformDirection applies rotation only, so scale does not change the distance moved.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space)
{
    const Quaternion r = Quaternion::Euler(eulerDegrees);
    if (space == Space::Self)
    {
        // Multiplying on the right turns about the object's own axes, on the left (below) about
        // the world's.
        SetLocalRotation(m_localRotation * r);
    }
    else
    {
        SetRotation(r * Rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees)
{
    const Quaternion r = Quaternion::AngleAxis(degrees, axis);
    // Turning 180 degrees about the y axis through (1, 0, 0) takes a position of (3, 0, 0) to (-1,
    // 0, 0).
    SetPositionAndRotation(point + r * (Position() - point), r * Rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp)
{
    const Vector3 dir = worldTarget - Position();
    // A target at the transform's own position gives no direction, so the rotation is kept.
    if (dir.SqrMagnitude() > 0.0f)
    {
        SetRotation(Quaternion::LookRotation(dir, worldUp));
    }
}

} // namespace tw
