#pragma once

#include "platform/render/GLLazyProgram.h"
#include "platform/render/RenderPlan.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tw
{

class GLResources;
class Mesh;

// Solid outlines round the meshes whose material asks for one (Material::Outline), drawn into the
// bound scene buffer after a camera's scene pass. Each opaque batch with an outlined material is
// drawn again as an inverted hull: only its back faces, every vertex pushed outwards on screen
// along its smoothed normal by WidthPixels, in the outline colour, depth-tested against the scene
// but not written into it. The mesh's own front faces hide the hull inside its silhouette, so a
// band shows round it, and whatever stands in front of the mesh covers the band as it covers the
// mesh. The normals are averaged over the vertices that share a position, so hard edges do not
// split the band. A camera without outlined materials costs a look at each batch's material and
// no GL call. Needs the GL context current; must be destroyed before it.
class GLOutlinePass
{
public:
    // The band's width in pixels of a view `viewHeight` pixels tall: 3 pixels at 720, in
    // proportion elsewhere, never under 1.5, so on screen it keeps its width at any render scale.
    static float WidthPixels(int viewHeight);
    // A copy of `source` whose normals are averaged (unit length) over the vertices at the same
    // position, each distinct direction counted once; a vertex whose directions cancel out keeps
    // its own normal.
    static std::shared_ptr<Mesh> SmoothedHull(const Mesh& source);

    // Draws the outlines of the camera `plan` planned last; true when it drew anything, with its
    // own program left in use.
    bool Render(const RenderPlan& plan, GLResources& resources, RenderStats& stats);

private:
    struct Hull
    {
        std::uint32_t sourceId = 0;
        std::uint32_t sourceVersion = 0;
        std::uint32_t lastFrame = 0;
        std::shared_ptr<Mesh> mesh;
    };
    // The hull of `source`, made the first time it is outlined and again when it changes.
    const Mesh& HullFor(const Mesh& source);
    bool EnsureProgram();

    GLLazyProgram m_program;
    int m_viewProj = -1, m_viewSize = -1, m_width = -1, m_color = -1;
    std::vector<Hull> m_hulls;
    std::uint32_t m_frame = 0;
};

} // namespace tw
