/*
 * Registers the physics enumerations, components and material loader with the engine, and turns
 * material JSON into PhysicMaterial assets. The loader reads the file through the asset database
 * and hands the parsed JSON to the parser, which starts from default values and overwrites those
 * the file sets correctly. A bad entry costs only that entry; a root that is not an object fails
 * the load.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/TypeRegistry.h"

#include <array>
#include <string_view>

namespace tw
{

namespace
{

// The order is part of the meaning: the parser casts an index in this list to
// PhysicMaterialCombine, so "Multiply" at index 2 becomes the enumerator with value 2. Reorder it
// only together with the enumeration.
constexpr std::array<std::string_view, 4> COMBINE_NAMES = {"Average", "Minimum", "Multiply", "Maximum"};

std::shared_ptr<PhysicMaterial> ParsePhysicMaterial(const Json& json, const std::string& path)
{
    const std::string file = path + ".physicMaterial.json";
    if (!json.is_object())
    {
        Log::Error(Concat(file, ": a physics material must be a JSON object"));
        return nullptr;
    }
    PhysicsMaterial values;
    for (const auto& [key, value] : json.items())
    {
        // At most one of number and combine is non-null for a key, so the pointer that is set also
        // picks the kind of check; with both null the key is unknown.
        float* number = key == "dynamicFriction"  ? &values.dynamicFriction
                        : key == "staticFriction" ? &values.staticFriction
                        : key == "bounciness"     ? &values.bounciness
                                                  : nullptr;
        PhysicMaterialCombine* combine = key == "frictionCombine" ? &values.frictionCombine
                                         : key == "bounceCombine" ? &values.bounceCombine
                                                                  : nullptr;
        if (number != nullptr)
        {
            // The type test comes first because converting a JSON string to float would throw.
            // Zero passes and there is no upper bound; -0.1 is logged and the default stays.
            if (value.is_number() && value.get<float>() >= 0.0f)
            {
                *number = value.get<float>();
            }
            else
            {
                Log::Error(Concat(file, ": \"", key, "\" must be a number of at least 0"));
            }
        }
        else if (combine != nullptr)
        {
            bool found = false;
            // A value that is not a string never enters the loop, so it ends in the same error as
            // an unknown name. Matching is case-sensitive: "average" is rejected.
            for (size_t i = 0; i < COMBINE_NAMES.size() && value.is_string(); ++i)
            {
                if (value.get<std::string>() == COMBINE_NAMES[i])
                {
                    *combine = static_cast<PhysicMaterialCombine>(i);
                    found = true;
                }
            }
            if (!found)
            {
                Log::Error(Concat(file, ": \"", key, "\" must be Average, Minimum, Multiply or Maximum"));
            }
        }
        else
        {
            Log::Error(Concat(file, ": unknown physics material key \"", key, "\""));
        }
    }
    return std::make_shared<PhysicMaterial>(path, values);
}

} // namespace

void RegisterPhysicsTypes()
{
    static bool s_done = false;
    if (s_done)
    {
        return;
    }
    s_done = true;
    RegisterEnum<PhysicMaterialCombine>({COMBINE_NAMES.begin(), COMBINE_NAMES.end()});
    // Names follow the enumerators' order and leave out the closing NumDirections, which is a
    // count and not a choice.
    RegisterEnum<CapsuleDirection>({"XAxis", "YAxis", "ZAxis"});
    RegisterEnum<JointMotion>({"Locked", "Limited", "Free"});

    TypeRegistry& types = TypeRegistry::Instance();
    types.RegisterComponent<Rigidbody>("Rigidbody");
    types.RegisterComponent<SphereCollider>("SphereCollider");
    types.RegisterComponent<BoxCollider>("BoxCollider");
    types.RegisterComponent<CapsuleCollider>("CapsuleCollider");
    types.RegisterComponent<MeshCollider>("MeshCollider");
    types.RegisterComponent<HingeJoint>("HingeJoint");
    types.RegisterComponent<ConfigurableJoint>("ConfigurableJoint");

    AssetDatabase& assets = AssetDatabase::Instance();
    assets.RegisterLoader<PhysicMaterial>(
        [&assets](const std::string& path) -> std::shared_ptr<PhysicMaterial>
        {
            const auto json = assets.ReadJson(path, ".physicMaterial.json");
            // When ReadJson yields nothing the asset is null, and the parser is not run.
            return json ? ParsePhysicMaterial(*json, path) : nullptr;
        });
}

} // namespace tw
