/*
 * Works out one world-space box around the level and tests it against the AR camera's view, giving
 * a direction to turn in when the box is out of sight. The box is built at Awake and reused by
 * each Update, so level parts that move or appear later are not in it until CalculateBoundaries
 * runs again. Update first handles a change of the debug flag, then needs AR mode, a valid
 * placement and a camera before it touches the visibility result.
 */
#include "ar/VisibilityTracker.h"

#include "ar/AR.h"
#include "ar/ARComponents.h"
#include "ar/ARSystemManager.h"
#include "ar/DrawBounds.h"
#include "balls/Ball.h"
#include "platform/ar/ARCameraBackground.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/MeshRenderer.h"

#include <array>
#include <cmath>

namespace tw
{

namespace
{
// A box is outside the view when all its corners lie beyond one of the six clip planes.
bool IntersectsView(const Camera& camera, const Bounds& bounds)
{
    // Works in clip space, where a point is inside when x, y and z each lie between -w and w. With
    // w = 2, a corner at x = 3 counts as beyond the right plane. Corners spread beyond different
    // planes leave each count under 8, so the test can report a box just off a screen corner as
    // visible, but does not reject one that is in view.
    const CameraData data = camera.Data();
    const int w = camera.PixelWidth();
    const int h = camera.PixelHeight();
    const Matrix4x4 viewProjection = data.ProjectionMatrix(data.Aspect(w, h)) * data.WorldToCameraMatrix();
    std::array<int, 6> outside{};
    for (const Vector3& corner : bounds.Corners())
    {
        const Vector4 c = viewProjection * Vector4(corner.x, corner.y, corner.z, 1.0f);
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    for (int count : outside)
    {
        if (count == 8)
        {
            return false;
        }
    }
    return true;
}

const Color DEBUG_RENDERER_COLOUR{1.0f, 0.0f, 1.0f, 1.0f};
const Color DEBUG_TRACKER_COLOUR{0.0f, 1.0f, 0.0f, 1.0f};

// Vectors shorter than 0.00001 become zero, which avoids dividing by a length near zero.
Vector3 SafeNormalise(const Vector3& v)
{
    return v.Magnitude() < 0.00001f ? Vector3::Zero() : v.Normalized();
}

float SignedAngle(const Vector3& a, const Vector3& b, float sign)
{
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN;
    // hence the clamp. The factor turns radians into degrees.
    const float angle = std::acos(Mathf::Clamp(Vector3::Dot(a, b), -1.0f, 1.0f)) * 57.29578f;
    return sign < 0.0f ? -angle : angle;
}
} // namespace

void VisibilityTracker::Awake()
{
    CalculateBoundaries();
}

Bounds VisibilityTracker::CreateBoundsContainingLevel()
{
    // Starts as a small box at the tracker's own position, so the result holds that point even if
    // no renderer qualifies.
    Bounds bounds(GetTransform().Position(), Vector3(0.1f, 0.1f, 0.1f));
    for (MeshRenderer* renderer : GetGameObject().GetWorld().FindObjectsOfType<MeshRenderer>())
    {
        GameObject& object = renderer->GetGameObject();
        const int layer = object.Layer();
        // Balls are matched through their parents, so a mesh below a ball is left out too. Outline
        // objects are skipped so that debug drawing cannot feed back into the box it shows.
        if (object.GetComponentInParent<Ball>() || object.Name() == "ARFloorPlane" ||
            object.Name().find("Floor") != std::string::npos || object.Name() == DrawBounds::OUTLINE_NAME ||
            layer == ARCameraBackground::CAMERA_IMAGE_LAYER ||
            layer == ARCameraBackground::HUMAN_OCCLUSION_LAYER)
        {
            continue;
        }
        const std::optional<Bounds> world = DrawBounds::RendererWorldBounds(*renderer);
        if (!world)
        {
            continue;
        }
        AddDebugBoundaries(object, DEBUG_RENDERER_COLOUR);
        bounds.Encapsulate(*world);
    }
    return bounds;
}

void VisibilityTracker::AddDebugBoundaries(GameObject& object, const Color& colour)
{
    if (m_debugShowBoundaries && !object.GetComponent<DrawBounds>())
    {
        object.AddComponent<DrawBounds>()->SetBoundsColor(colour);
    }
}

void VisibilityTracker::UpdateDebugBoundaries()
{
    if (m_debugShowBoundaries)
    {
        // Comes first, as it both refreshes m_levelBounds for the green outline and adds the
        // magenta ones.
        CalculateBoundaries();
        AddDebugBoundaries(GetGameObject(), DEBUG_TRACKER_COLOUR);
        if (DrawBounds* own = GetGameObject().GetComponent<DrawBounds>())
        {
            own->SetBounds(m_levelBounds);
        }
        return;
    }
    World& world = GetGameObject().GetWorld();
    for (DrawBounds* outline : world.FindObjectsOfType<DrawBounds>(true))
    {
        world.Destroy(outline);
    }
}

void VisibilityTracker::CalculateBoundaries()
{
    m_levelBounds = CreateBoundsContainingLevel();
}

void VisibilityTracker::Update()
{
    // Stands before the AR checks, so the outlines can be switched outside AR mode as well.
    if (m_debugShowBoundaries != m_previewDebugShowBoundaries)
    {
        m_previewDebugShowBoundaries = m_debugShowBoundaries;
        UpdateDebugBoundaries();
    }
    const ARSystemManager* ar = ARSystemManager::Current();
    const ARComponents* components = ar ? ar->Components() : nullptr;
    if (!AR::Enabled() || !components || !components->HasValidLocation())
    {
        // The last visibility and angles stay as they were; before the first test the level counts
        // as visible.
        return;
    }
    if (!m_ARCamera)
    {
        m_ARCamera = Camera::Main();
    }
    const Camera* camera = m_ARCamera.Get();
    if (!camera)
    {
        return;
    }
    m_isVisible = IntersectsView(*camera, m_levelBounds);
    if (m_isVisible)
    {
        // Angles are refreshed only while the box is out of view, so read them together with
        // IsVisible().
        return;
    }
    const Vector3 p = GetTransform().Position();
    const Vector3 c = camera->GetTransform().Position();
    const Vector3 f = camera->GetTransform().Forward();
    Vector3 a = SafeNormalise({0.0f, f.y, f.z});
    Vector3 b = SafeNormalise({0.0f, p.y - c.y, p.z - c.z});
    m_angles.y = SignedAngle(a, b, a.z * b.y - a.y * b.z);
    a = SafeNormalise({f.x, 0.0f, f.z});
    b = SafeNormalise({p.x - c.x, 0.0f, p.z - c.z});
    // Horizontal angle, with height dropped, to the tracker's position and not the box centre.
    // Facing (0, 0, 1) from the origin with the level at (-5, 0, 5), the dot product is 0.707 and
    // the sign term is +0.707, giving +45 degrees: to the left.
    m_angles.x = SignedAngle(a, b, a.x * b.z - a.z * b.x);
}

} // namespace tw
