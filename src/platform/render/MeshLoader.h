#pragma once

#include "platform/render/Mesh.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace tw
{

// Reads a mesh from JSON: {"vertices": [...], "normals": [...], "uvs": [...], "indices": [...]}.
// Vectors may be written flat ([x, y, z, x, y, z, ...]) or nested ([[x, y, z], ...]). Normals and
// UVs are optional (normals are then computed from the triangles). Bad input logs
// "name: what is wrong" and yields null.
class MeshLoader
{
public:
    static std::shared_ptr<Mesh> Load(const std::filesystem::path& path);
    static std::shared_ptr<Mesh> Parse(std::string_view text, std::string_view name);
};

} // namespace tw
