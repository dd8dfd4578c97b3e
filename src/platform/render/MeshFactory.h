#pragma once

#include "platform/render/Mesh.h"

#include <memory>

namespace tw
{

// Generated primitives, centred on the origin, with normals, UVs and bounds. Segment counts are
// clamped to sensible minimums, so no argument produces an invalid mesh.
class MeshFactory
{
public:
    // Segment counts of the sphere's levels of detail, finest first.
    static constexpr int SPHERE_LOD_COUNT = 3;
    static constexpr int SPHERE_LOD_SEGMENTS[SPHERE_LOD_COUNT] = {28, 18, 10};

    // UV sphere: `segments` around the Y axis, segments / 2 rings from pole to pole.
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = SPHERE_LOD_SEGMENTS[0]);
    // A sphere carrying SPHERE_LOD_COUNT - 1 coarser spheres as its levels of detail, marked with
    // its radius so that a renderer may draw it exactly.
    static std::shared_ptr<Mesh> SphereWithLods(float radius = 0.5f);
    // Major and minor segment counts of the torus's levels of detail, finest first (as many as the
    // sphere's, so they share the on-screen sizes that pick them).
    static constexpr int TORUS_LOD_SEGMENTS[SPHERE_LOD_COUNT][2] = {{32, 12}, {20, 8}, {12, 6}};
    static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3::One());
    // Capsule along Y; `height` is the full height including both caps (at least 2 * radius).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // Capped cylinder along Y.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // Plane in XZ facing +Y, `subdivisions` quads along each side.
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
    // Torus lying in XZ around the Y axis: the tube of `minorRadius` circles at `majorRadius`.
    static std::shared_ptr<Mesh> Torus(float majorRadius = 0.5f, float minorRadius = 0.1f,
                                       int majorSegments = TORUS_LOD_SEGMENTS[0][0],
                                       int minorSegments = TORUS_LOD_SEGMENTS[0][1]);
    // A torus carrying the coarser tori of TORUS_LOD_SEGMENTS as its levels of detail.
    static std::shared_ptr<Mesh> TorusWithLods(float majorRadius = 0.5f, float minorRadius = 0.1f);
    // Hollow cylinder along Y with a wall from `innerRadius` to `outerRadius` and flat rims; a short
    // one is a ring (goals, portals).
    static std::shared_ptr<Mesh> Tube(float outerRadius = 0.5f, float innerRadius = 0.4f, float height = 1.0f,
                                      int segments = 32);
    // Cone frustum along Y from `bottomRadius` at -height/2 to `topRadius` at +height/2 (either may
    // be 0 for a cone). Capped, it is a closed solid; uncapped, an open funnel whose wall is seen
    // from both sides.
    static std::shared_ptr<Mesh> Frustum(float bottomRadius = 0.5f, float topRadius = 0.25f,
                                         float height = 1.0f, int segments = 32, bool capped = true);
    // Ramp: a box of `size` whose top slopes from the bottom edge at -Z up to the top edge at +Z.
    static std::shared_ptr<Mesh> Wedge(const Vector3& size = Vector3::One());
    // Quarter pipe: a block `width` along X and `radius` deep and high whose top is a concave
    // quarter circle, level with the floor at -Z and rising to vertical at +Z.
    static std::shared_ptr<Mesh> QuarterPipe(float radius = 1.0f, float width = 1.0f, int segments = 16);
    // A camera-facing unit quad (corners at +-0.5 in XY, facing -Z) for particles and overlays.
    static std::shared_ptr<Mesh> Quad();

    // Flips every triangle whose face normal points against its vertex normals, so generated and
    // loaded meshes follow the winding rule of Mesh.
    static void OrientTriangles(Mesh& mesh);
};

} // namespace tw
