#pragma once

#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/ObjectTemplate.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw
{

// Builds objects from scene and template files (format: assets/README.md). Content errors are
// logged as "file: what is wrong" and skipped; the rest of the file loads. Awake runs for the
// whole load once every object, field and reference of it exists.
class SceneLoader
{
public:
    // Makes `world` load scenes from "Scenes/<name>.scene.json" and registers the template loader.
    static void Install(World& world);
    // Fills the world's active scene from its file; false when the file is missing or not JSON.
    static bool BuildScene(World& world, const Scene& scene);
    // Builds the objects of a scene description (already parsed) as roots of the active scene.
    static int BuildObjects(World& world, const nlohmann::json& description, std::string_view file);

    // Creates a copy of the template's root (named "<root name>(Clone)") under `parent`, awake
    // by the time this returns. Null (and one logged error) when the template cannot be loaded.
    static GameObject* Instantiate(World& world, std::string_view templatePath, Transform* parent = nullptr);
    static GameObject* Instantiate(World& world, const ObjectTemplate& objectTemplate,
                                   Transform* parent = nullptr);
    static GameObject* Instantiate(World& world, const ObjectTemplate& objectTemplate,
                                   const Vector3& position, const Quaternion& rotation,
                                   Transform* parent = nullptr);
    static std::shared_ptr<ObjectTemplate> LoadTemplate(std::string_view path);

    // Layer names that files may use instead of numbers ("Interactive" → 10).
    static void SetLayerNames(std::vector<std::pair<std::string, int>> names);

private:
    static GameObject* BuildObject(World& world, const nlohmann::json& description, LoadContext& ctx,
                                   Transform* parent);
    static GameObject* BuildTemplateInstance(World& world, const nlohmann::json& description,
                                             LoadContext& ctx, Transform* parent);
    static void ApplyObjectSettings(GameObject& object, const nlohmann::json& description, LoadContext& ctx);
    static void AddComponents(GameObject& object, const nlohmann::json& components, LoadContext& ctx);
    static void ApplyOverride(GameObject& root, const nlohmann::json& override, LoadContext& ctx);
};

} // namespace tw
