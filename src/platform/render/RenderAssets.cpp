/*
 * Connects the renderer's content to the asset database and the type registry. RegisterLoaders
 * installs one loader each for materials, meshes and textures, and RegisterComponents names the
 * component types and the enumerators their fields use. The material loader reads JSON through the
 * database and passes it to ParseMaterial, which may go back to the same database for the texture.
 * A failed load is a null pointer, while a bad key inside a material costs only that key.
 */
#include "platform/render/RenderAssets.h"

#include "platform/core/Log.h"
#include "platform/render/Antialiasing.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshLoader.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostEffects.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{
namespace
{

// Copies a JSON array of numbers into `out`, which must have room for maxCount floats. Entries
// past the array's length keep what the caller put there, which is how optional components get
// their defaults. On failure some leading entries may already be overwritten: [1, "x", 3] stores
// the 1 and then returns false, so callers must drop the buffer.
bool ReadFloats(const nlohmann::json& j, float* out, std::size_t minCount, std::size_t maxCount)
{
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    {
        return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i)
    {
        if (!j[i].is_number())
        {
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

} // namespace

std::shared_ptr<Material> RenderAssets::ParseMaterial(const nlohmann::json& json, std::string_view name,
                                                      AssetDatabase& assets)
{
    if (!json.is_object())
    {
        Log::Error(Concat(name, ": a material must be a JSON object"));
        return nullptr;
    }
    // From here on the result is never null: each problem below is logged and the remaining keys
    // are still applied.
    auto material = std::make_shared<Material>();
    material->SetName(std::string(name));
    for (const auto& [key, value] : json.items())
    {
        if (key == "shader")
        {
            if (!value.is_string())
            {
                Log::Error(Concat(name, ": \"shader\" must be a shader name"));
            }
            else
            {
                material->SetShader(value.get<std::string>());
            }
        }
        else if (key == "color" || key == "emission")
        {
            // The defaults matter for the fourth number: a colour given as [0.2, 0.4, 0.6] ends up
            // with alpha 1.
            float c[4] = {1, 1, 1, 1};
            if (key == "emission")
            {
                c[0] = c[1] = c[2] = 0;
            }
            if (!ReadFloats(value, c, 3, 4))
            {
                Log::Error(Concat(name, ": \"", key, "\" must be 3 or 4 numbers"));
                continue;
            }
            (key == "color" ? static_cast<void>(material->SetColor({c[0], c[1], c[2], c[3]}))
                            : material->SetEmission({c[0], c[1], c[2], c[3]}));
        }
        else if (key == "smoothness")
        {
            if (!value.is_number())
            {
                Log::Error(Concat(name, ": \"smoothness\" must be a number"));
                continue;
            }
            // The number is passed on as written, with no range check here.
            material->SetSmoothness(value.get<float>());
        }
        else if (key == "textureScale" || key == "textureOffset")
        {
            float v[2] = {};
            // Minimum and maximum are both 2, so a single number for both axes is refused.
            if (!ReadFloats(value, v, 2, 2))
            {
                Log::Error(Concat(name, ": \"", key, "\" must be 2 numbers"));
                continue;
            }
            key == "textureScale" ? material->SetTextureScale({v[0], v[1]})
                                  : material->SetTextureOffset({v[0], v[1]});
        }
        else if (key == "texture")
        {
            if (!value.is_string())
            {
                Log::Error(Concat(name, ": \"texture\" must be a catalogue path"));
                continue;
            }
            // When the texture cannot be loaded the material is still returned, just without this
            // texture set.
            if (auto texture = assets.Load<Texture>(value.get<std::string>()))
            {
                material->SetMainTexture(std::move(texture));
            }
        }
        else
        {
            Log::Error(Concat(name, ": unknown material key \"", key, "\""));
        }
    }
    return material;
}

void RenderAssets::RegisterLoaders(AssetDatabase& assets)
{
    // The three loaders capture the database by reference, so none of them may run after it has
    // been destroyed.
    assets.RegisterLoader<Material>(
        [&assets](const std::string& path) -> std::shared_ptr<Material>
        {
            const auto json = assets.ReadJson(path, ".material.json");
            // The catalogue path serves as the name, so it appears both on the material and in
            // front of each message ParseMaterial logs.
            return json ? ParseMaterial(*json, path, assets) : nullptr;
        });
    assets.RegisterLoader<Mesh>(
        [&assets](const std::string& path) -> std::shared_ptr<Mesh>
        {
            const auto file = assets.Locate(path, ".mesh.json");
            if (!file)
            {
                Log::Error(Concat(path, ".mesh.json: no such asset"));
                return nullptr;
            }
            auto mesh = MeshLoader::Load(*file);
            // A null mesh is passed on to the caller; only a loaded one can be named.
            if (mesh)
            {
                mesh->SetName(path);
            }
            return mesh;
        });
    assets.RegisterLoader<Texture>(
        [&assets](const std::string& path) -> std::shared_ptr<Texture>
        {
            const auto file = assets.Locate(path, ".png");
            if (!file)
            {
                Log::Error(Concat(path, ".png: no such asset"));
                return nullptr;
            }
            return Texture::Load(*file);
        });
}

void RenderAssets::RegisterComponents(TypeRegistry& types)
{
    RegisterEnum<LightType>({"Directional", "Point"});
    RegisterEnum<CameraClearFlags>({"SolidColor", "Depth", "Nothing"});
    RegisterEnum<ParticleSpace>({"Local", "World"});
    RegisterEnum<ParticleShape>({"Sphere", "Cone"});
    // Same order as the enumerators in PostEffectSettings.h. NumQualities is only a count and gets
    // no name, so a new quality level must be added in both places.
    RegisterEnum<PostEffectQuality>({"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"});
    types.RegisterComponent<Camera>("Camera");
    types.RegisterComponent<MeshFilter>("MeshFilter");
    types.RegisterComponent<MeshRenderer>("MeshRenderer");
    types.RegisterComponent<Light>("Light");
    types.RegisterComponent<ParticleSystem>("ParticleSystem");
    types.RegisterComponent<Antialiasing>("Antialiasing");
    types.RegisterComponent<PostEffects>("PostEffects");
}

} // namespace tw
