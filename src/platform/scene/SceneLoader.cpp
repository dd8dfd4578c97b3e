/*
 * Turns parsed scene and template JSON into live objects, working depth first from each root
 * description. An entry point opens a load batch, builds the tree with one LoadContext, runs the
 * deferred reference fix-ups and then closes the batch; that order lets references point forwards
 * and still be set before the batch ends. BuildObject and BuildTemplateInstance call each other,
 * so templates may nest, and a depth counter shared by the whole process bounds that recursion.
 * Bad content is logged through the context and skipped, so its siblings still load.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/scene/AssetDatabase.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

namespace
{
// The list lives inside the function so that it is constructed on first use, whichever static
// initialiser calls it first.
std::vector<std::pair<std::string, int>>& LayerNames()
{
    static std::vector<std::pair<std::string, int>> s_names;
    return s_names;
}

constexpr std::string_view SCENE_EXTENSION = ".scene.json";
constexpr std::string_view TEMPLATE_EXTENSION = ".template.json";
constexpr int MAX_TEMPLATE_DEPTH = 16;
// Number of template instances being expanded right now. BuildTemplateInstance raises it just
// before it recurses and lowers it straight after; the early returns come before the increment, so
// they leave it balanced.
int s_templateDepth = 0;
} // namespace

void SceneLoader::SetLayerNames(std::vector<std::pair<std::string, int>> names)
{
    // Replaces the whole list. Names are turned into numbers while a file is read, so objects
    // already built keep their layer.
    LayerNames() = std::move(names);
}

void SceneLoader::Install(World& world)
{
    world.SetSceneBuilder([](World& w, const Scene& scene) { return BuildScene(w, scene); });
    AssetDatabase::Instance().RegisterLoader<ObjectTemplate>(
        [](const std::string& path) -> std::shared_ptr<ObjectTemplate>
        {
            auto j = AssetDatabase::Instance().ReadJson(path, TEMPLATE_EXTENSION);
            if (!j)
            {
                return nullptr;
            }
            // The object test comes first because indexing a JSON array or string by key throws.
            // On this non-const value a missing "objects" key is inserted as null, which then
            // fails the array test, and the size test guards the access to element 0.
            if (!j->is_object() || !(*j)["objects"].is_array() || (*j)["objects"].size() != 1 ||
                !(*j)["objects"][0].is_object())
            {
                Log::Error(Concat(path, TEMPLATE_EXTENSION, ": a template holds exactly one root object"));
                return nullptr;
            }
            auto t = std::make_shared<ObjectTemplate>();
            t->path = path;
            // Copies the root description out, since the parsed document is gone when the loader
            // returns.
            t->root = (*j)["objects"][0];
            return t;
        });
}

bool SceneLoader::BuildScene(World& world, const Scene& scene)
{
    // A scene named "Intro" is read from "Scenes/Intro.scene.json".
    const std::string path = "Scenes/" + scene.name;
    auto j = AssetDatabase::Instance().ReadJson(path, SCENE_EXTENSION);
    if (!j)
    {
        return false;
    }
    BuildObjects(world, *j, path + std::string(SCENE_EXTENSION));
    // True means that the file was read and parsed. Content errors inside it are logged but do not
    // turn the result to false.
    return true;
}

int SceneLoader::BuildObjects(World& world, const nlohmann::json& description, std::string_view file)
{
    LoadContext ctx{std::string(file)};
    // The contains test must precede the index: on a const JSON object, operator[] with a missing
    // key is undefined. This return also comes before the batch is opened, so no batch is left
    // open.
    if (!description.is_object() || !description.contains("objects") || !description["objects"].is_array())
    {
        ctx.Error("expects {\"objects\": [...]}");
        return ctx.ErrorCount();
    }
    world.BeginLoadBatch();
    for (const auto& object : description["objects"])
    {
        BuildObject(world, object, ctx, nullptr);
    }
    // Must run after the loop, when all ids are registered, and before the batch ends, so that
    // references are filled in by then.
    ctx.RunFixups();
    world.EndLoadBatch();
    return ctx.ErrorCount();
}

std::shared_ptr<ObjectTemplate> SceneLoader::LoadTemplate(std::string_view path)
{
    return AssetDatabase::Instance().Load<ObjectTemplate>(path);
}

GameObject* SceneLoader::Instantiate(World& world, std::string_view templatePath, Transform* parent)
{
    // Holding the shared pointer keeps the description alive during the build, even if the asset
    // cache is cleared meanwhile.
    auto t = LoadTemplate(templatePath);
    if (!t)
    {
        Log::Error(Concat("Instantiate: template '", templatePath, "' could not be loaded"));
        return nullptr;
    }
    return Instantiate(world, *t, parent);
}

GameObject* SceneLoader::Instantiate(World& world, const ObjectTemplate& objectTemplate, Transform* parent)
{
    // Each call gets its own context, so the ids in one copy resolve to that copy's objects and
    // never to those of an earlier copy.
    LoadContext ctx{Concat(objectTemplate.path, TEMPLATE_EXTENSION)};
    world.BeginLoadBatch();
    GameObject* root = BuildObject(world, objectTemplate.root, ctx, parent);
    if (root)
    {
        root->SetName(root->Name() + "(Clone)");
    }
    ctx.RunFixups();
    world.EndLoadBatch();
    return root;
}

GameObject* SceneLoader::Instantiate(World& world, const ObjectTemplate& objectTemplate,
                                     const Vector3& position, const Quaternion& rotation, Transform* parent)
{
    // This batch wraps the one that the inner Instantiate opens and closes, so the new position
    // and rotation are in place before the outer batch ends. They replace what the template gave
    // its root.
    world.BeginLoadBatch();
    GameObject* root = Instantiate(world, objectTemplate, parent);
    if (root)
    {
        root->GetTransform().SetPositionAndRotation(position, rotation);
    }
    world.EndLoadBatch();
    return root;
}

GameObject* SceneLoader::BuildObject(World& world, const nlohmann::json& description, LoadContext& ctx,
                                     Transform* parent)
{
    if (!description.is_object())
    {
        ctx.Error("an object must be a JSON object");
        return nullptr;
    }
    // An instance takes its own path, which handles id, name, components and children itself;
    // nothing below runs for it.
    if (description.contains("template"))
    {
        return BuildTemplateInstance(world, description, ctx, parent);
    }
    GameObject* object = world.CreateObject(ctx.StringMember(description, "name", "GameObject"));
    if (parent)
    {
        object->GetTransform().SetParent(parent, false);
    }
    if (description.contains("id"))
    {
        if (!description["id"].is_number_integer())
        {
            ctx.Error(Concat("object '", object->Name(), "': id must be a whole number"));
        }
        else if (ctx.HasId(description["id"].get<int>()))
        {
            // The first object keeps the id, so references go on resolving to it. The second is
            // still built, only without an id.
            ctx.Error(
                Concat("object '", object->Name(), "': id ", description["id"].get<int>(), " is used twice"));
        }
        else
        {
            ctx.Register(description["id"].get<int>(), object);
        }
    }
    // Settings go first, then components, then children, so components are added to an object that
    // already has its layer, transform and active state.
    ApplyObjectSettings(*object, description, ctx);
    if (description.contains("components"))
    {
        AddComponents(*object, description["components"], ctx);
    }
    if (description.contains("children"))
    {
        if (!description["children"].is_array())
        {
            ctx.Error(Concat("object '", object->Name(), "': children must be a list"));
        }
        else
        {
            for (const auto& child : description["children"])
            {
                // The result is ignored on purpose: a child that fails has logged its error and
                // the next one is still built.
                BuildObject(world, child, ctx, &object->GetTransform());
            }
        }
    }
    return object;
}

GameObject* SceneLoader::BuildTemplateInstance(World& world, const nlohmann::json& description,
                                               LoadContext& ctx, Transform* parent)
{
    if (!description["template"].is_string())
    {
        ctx.Error("\"template\" must be a template path");
        return nullptr;
    }
    const std::string path = description["template"].get<std::string>();
    if (!AssetDatabase::Instance().Exists(path, TEMPLATE_EXTENSION))
    {
        ctx.Error(Concat("template '", path, "' does not exist"));
        return nullptr;
    }
    auto t = LoadTemplate(path);
    if (!t)
    {
        ctx.Error(Concat("template '", path, "' could not be loaded"));
        return nullptr;
    }
    // At most 16 instances can be open at once. A template that contains itself, created through
    // Instantiate, gets 16 nested copies below the first; the next one is refused here and the
    // recursion unwinds.
    if (s_templateDepth >= MAX_TEMPLATE_DEPTH)
    {
        ctx.Error(Concat("template '", path, "' nests too deep (a template that contains itself?)"));
        return nullptr;
    }
    ++s_templateDepth;
    // Ids are kept per file: the template and the file that uses it may both have an id 1 without
    // a clash. Fix-ups of the inner context are still passed to the outermost one.
    LoadContext& inner = ctx.CreateInner(Concat(path, TEMPLATE_EXTENSION));
    GameObject* root = BuildObject(world, t->root, inner, parent);
    --s_templateDepth;
    if (!root)
    {
        return nullptr;
    }
    if (description.contains("id") && description["id"].is_number_integer())
    {
        // The root can now be found under two ids: its own inside the template's context, and the
        // instance's id in the surrounding file.
        ctx.Register(description["id"].get<int>(), root);
    }
    if (description.contains("name") && description["name"].is_string())
    {
        root->SetName(description["name"].get<std::string>());
    }
    // Runs after the template's own settings, so a key given on the instance wins and an absent
    // key leaves the template's value.
    ApplyObjectSettings(*root, description, ctx);
    if (description.contains("overrides"))
    {
        if (!description["overrides"].is_array())
        {
            ctx.Error(Concat("instance of '", path, "': overrides must be a list"));
        }
        else
        {
            // Overrides come before the instance's extra components and children are added, so
            // paths and component indexes refer to what the template built. They apply in file
            // order, and a later one can overwrite an earlier one.
            for (const auto& o : description["overrides"])
            {
                ApplyOverride(*root, o, ctx);
            }
        }
    }
    if (description.contains("components"))
    {
        AddComponents(*root, description["components"], ctx);
    }
    if (description.contains("children") && description["children"].is_array())
    {
        for (const auto& child : description["children"])
        {
            BuildObject(world, child, ctx, &root->GetTransform());
        }
    }
    return root;
}

void SceneLoader::ApplyObjectSettings(GameObject& object, const nlohmann::json& d, LoadContext& ctx)
{
    const std::string who = Concat("object '", object.Name(), "'");
    if (d.contains("tag"))
    {
        if (d["tag"].is_string())
        {
            object.SetTag(d["tag"].get<std::string>());
        }
        else
        {
            ctx.Error(who + ": tag must be a string");
        }
    }
    if (d.contains("layer"))
    {
        const auto& layer = d["layer"];
        // Stays -1 for an unknown name or a value of another type, so the range check below
        // reports these together with numbers out of range.
        int number = -1;
        if (layer.is_number_integer())
        {
            number = layer.get<int>();
        }
        else if (layer.is_string())
        {
            for (const auto& [name, n] : LayerNames())
            {
                if (name == layer.get<std::string>())
                {
                    // The search does not stop at a match; if a name is listed twice, the last
                    // entry counts.
                    number = n;
                }
            }
        }
        if (number < 0 || number >= GameObject::NUM_LAYERS)
        {
            ctx.Error(Concat(who, ": unknown layer ", DescribeJson(layer)));
        }
        else
        {
            object.SetLayer(number);
        }
    }
    if (d.contains("static"))
    {
        // Here and in the reads below, the variable starts from the object's current value, so
        // whatever the codec does not write stays as it was.
        bool isStatic = object.IsStatic();
        FieldCodec<bool>::Read(isStatic, d["static"], ctx, "static");
        object.SetStatic(isStatic);
    }
    Transform& t = object.GetTransform();
    if (d.contains("position"))
    {
        Vector3 p = t.LocalPosition();
        FieldCodec<Vector3>::Read(p, d["position"], ctx, "position");
        t.SetLocalPosition(p);
    }
    if (d.contains("rotation"))
    {
        Quaternion q = t.LocalRotation();
        FieldCodec<Quaternion>::Read(q, d["rotation"], ctx, "rotation");
        t.SetLocalRotation(q);
    }
    if (d.contains("scale"))
    {
        Vector3 s = t.LocalScale();
        FieldCodec<Vector3>::Read(s, d["scale"], ctx, "scale");
        t.SetLocalScale(s);
    }
    // Handled last, so the tag, layer and transform from this description are already set when the
    // active state changes.
    if (d.contains("active"))
    {
        bool active = object.ActiveSelf();
        FieldCodec<bool>::Read(active, d["active"], ctx, "active");
        object.SetActive(active);
    }
}

void SceneLoader::AddComponents(GameObject& object, const nlohmann::json& components, LoadContext& ctx)
{
    if (!components.is_array())
    {
        ctx.Error(Concat("object '", object.Name(), "': components must be a list"));
        return;
    }
    for (const auto& c : components)
    {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        {
            ctx.Error(Concat("object '", object.Name(), "': a component needs a \"type\""));
            continue;
        }
        const std::string type = c["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Instance().Find(type);
        // A registered type without an addComponent function cannot be created from a file and is
        // reported like an unknown one.
        if (!info || !info->addComponent)
        {
            ctx.Error(Concat("object '", object.Name(), "': unknown component type '", type, "'"));
            continue;
        }
        Component* component = info->addComponent(object);
        if (c.contains("id") && c["id"].is_number_integer())
        {
            // Components share one id space with the objects of the same file, so a reference can
            // name either.
            ctx.Register(c["id"].get<int>(), component);
        }
        if (c.contains("enabled"))
        {
            bool enabled = true;
            FieldCodec<bool>::Read(enabled, c["enabled"], ctx, "enabled");
            component->SetEnabled(enabled);
        }
        if (c.contains("fields"))
        {
            info->ReadFields(component, c["fields"], ctx);
        }
    }
}

void SceneLoader::ApplyOverride(GameObject& root, const nlohmann::json& o, LoadContext& ctx)
{
    if (!o.is_object())
    {
        ctx.Error("an override must be an object");
        return;
    }
    // The path is relative to the instance's root; without one, the override is for the root
    // itself.
    const std::string path = ctx.StringMember(o, "path");
    GameObject* target = &root;
    if (!path.empty())
    {
        Transform* t = root.GetTransform().Find(path);
        if (!t)
        {
            ctx.Error(Concat("override: '", root.Name(), "' has no descendant '", path, "'"));
            return;
        }
        target = &t->GetGameObject();
    }
    // Object settings apply whether or not a component is named, so an override can just move or
    // hide a descendant.
    ApplyObjectSettings(*target, o, ctx);
    if (!o.contains("component"))
    {
        if (o.contains("fields"))
        {
            ctx.Error(Concat("override of '", target->Name(), "': fields need a \"component\""));
        }
        return;
    }
    // A value that is not a string becomes an empty name, because get would throw on it.
    const std::string type = o["component"].is_string() ? o["component"].get<std::string>() : std::string();
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    if (!info || !info->isInstance)
    {
        ctx.Error(Concat("override of '", target->Name(), "': unknown component type '", type, "'"));
        return;
    }
    int index = ctx.IntMember(o, "index", 0);
    for (const auto& c : target->Components())
    {
        // The index counts only components of the requested type, as the type test short-circuits
        // the decrement. With index 1, the first match compares 1 with 0 and lowers it to 0, and
        // the second match is taken. A negative index matches nothing.
        if (info->isInstance(*c) && index-- == 0)
        {
            if (o.contains("enabled"))
            {
                bool enabled = c->Enabled();
                FieldCodec<bool>::Read(enabled, o["enabled"], ctx, "enabled");
                c->SetEnabled(enabled);
            }
            if (o.contains("fields"))
            {
                // The template's fix-ups wait in the same outermost list, so a reference deferred
                // here for the same field cancels the template's.
                info->ReadFields(c.get(), o["fields"], ctx);
            }
            return;
        }
    }
    // Also reached when the type is present but has too few components for the index.
    ctx.Error(Concat("override: '", target->Name(), "' has no ", type));
}

} // namespace tw
