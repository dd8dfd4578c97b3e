#pragma once

#include "platform/render/Mesh.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

namespace tw
{

// Reads a mesh from JSON in one of two forms.
//
// A vertex list: {"vertices": [...], "normals": [...], "uvs": [...], "indices": [...]}. Vectors may
// be written flat ([x, y, z, x, y, z, ...]) or nested ([[x, y, z], ...]). Normals and UVs are
// optional (normals are then computed from the triangles).
//
// A primitive that MeshFactory generates: {"primitive": "sphere", "radius": 0.25}. Every parameter
// is optional and defaults to the factory's default; lengths must be positive (radii of a frustum
// may be 0) and segment counts whole numbers:
//   "sphere"       radius, segments (without segments the sphere carries the factory's levels of
//                  detail: the quality preset sets the finest, its size on screen may pick a coarser one)
//   "box"          size [x, y, z]
//   "capsule"      radius, height, segments
//   "cylinder"     radius, height, segments
//   "plane"        width, depth, subdivisions
//   "torus"        majorRadius, minorRadius, majorSegments, minorSegments
//   "tube"         outerRadius, innerRadius, height, segments (a short tube is a ring)
//   "frustum"      bottomRadius, topRadius, height, segments, capped (false: an open funnel)
//   "wedge"        size [x, y, z] (a ramp rising towards +Z)
//   "quarterPipe"  radius, width, segments
//
// Bad input logs "name: what is wrong". A file that cannot be read, an unknown primitive or a
// broken vertex list yields null; a bad or unknown parameter is logged and the default is used.
class MeshLoader
{
public:
    static std::shared_ptr<Mesh> Load(const std::filesystem::path& path);
    static std::shared_ptr<Mesh> Parse(std::string_view text, std::string_view name);
    // The primitive form only; `root` holds "primitive".
    static std::shared_ptr<Mesh> ParsePrimitive(const nlohmann::json& root, std::string_view name);
};

} // namespace tw
