#pragma once

#include "platform/render/Material.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

namespace tw
{

class AssetDatabase;
class TypeRegistry;

// Hooks the renderer's content into the engine: asset loaders and component types.
//
// A material file (.material.json):
//   {"shader": "Standard", "color": [r, g, b, a], "emission": [r, g, b, a], "smoothness": 0.5,
//    "texture": "Textures/Wood", "textureScale": [1, 1], "textureOffset": [0, 0]}
// Every key is optional; colours are sRGB; an unknown key is logged and skipped.
//
// A mesh file (.mesh.json) is what MeshLoader reads: a vertex list, or a primitive that the
// loader expands through MeshFactory, e.g. {"primitive": "sphere", "radius": 0.5} (MeshLoader.h
// lists the primitives and their parameters). The shipped ones live under Meshes/ ("Meshes/Sphere",
// "Meshes/Box", "Meshes/Ramp", ...); a sphere without a segment count keeps its levels of detail.
// A texture is a .png.
class RenderAssets
{
public:
    // Material, Mesh and Texture loaders; call once at start-up.
    static void RegisterLoaders(AssetDatabase& assets);
    // Camera, MeshFilter, MeshRenderer, Light, ParticleSystem, Antialiasing and PostEffects, with
    // the enumerations their fields use; call once at start-up.
    static void RegisterComponents(TypeRegistry& types);
    // Builds a material from its file's JSON; problems are logged as "name: what is wrong" and the
    // offending key is skipped. Null when the JSON is not an object.
    static std::shared_ptr<Material> ParseMaterial(const nlohmann::json& json, std::string_view name,
                                                   AssetDatabase& assets);
};

} // namespace tw
