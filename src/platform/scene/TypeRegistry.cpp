/*
 * Fills object fields from parsed JSON by way of named TypeInfo records, and holds the parts of
 * that work that need no template. ReadFields() finds a reader for each JSON key, and the codecs
 * behind those readers come back here for number lists and object references. Bad content is
 * reported through the LoadContext and then skipped, so reading carries on past it.
 */
#include "platform/scene/TypeRegistry.h"

namespace tw
{

std::string DescribeJson(const Json& value)
{
    std::string s = value.dump();
    // Keeps messages short: a dump of 60 characters passes unchanged, while one of 61 becomes its
    // first 57 and three dots, 60 again.
    if (s.size() > 60)
    {
        s = s.substr(0, 57) + "...";
    }
    return s;
}

void TypeInfo::ReadFields(void* object, const Json& values, LoadContext& ctx) const
{
    if (!values.is_object())
    {
        ctx.Error(Concat("fields of ", name, " must be an object"));
        return;
    }
    // Walks the JSON and not the type's field list, so a field missing from the JSON keeps the
    // value the object already has.
    for (auto it = values.begin(); it != values.end(); ++it)
    {
        const FieldInfo* field = FindField(it.key());
        if (!field)
        {
            ctx.Error(Concat(name, " has no field '", it.key(), "'"));
            continue;
        }
        field->read(object, it.value(), ctx);
    }
}

bool ReadNumbers(const Json& j, float* out, size_t n, size_t minCount, LoadContext& ctx,
                 std::string_view field)
{
    if (!j.is_array() || j.size() < minCount || j.size() > n)
    {
        ctx.Error(Concat("field '", field, "' expects a list of ",
                         minCount == n ? "" : Concat(minCount, " to "), n, " numbers, got ",
                         DescribeJson(j)));
        return false;
    }
    // All elements are checked before one is written, so a failed read leaves `out` as it was. A
    // list shorter than n leaves the rest of `out` alone, which lets the caller seed defaults
    // there.
    for (size_t i = 0; i < j.size(); ++i)
    {
        if (!j[i].is_number())
        {
            ctx.Error(Concat("field '", field, "' expects numbers, got ", DescribeJson(j)));
            return false;
        }
    }
    for (size_t i = 0; i < j.size(); ++i)
    {
        out[i] = j[i].get<float>();
    }
    return true;
}

Object* ResolveReference(const Json& j, LoadContext& ctx, std::string_view field,
                         const std::function<Object*(GameObject&, std::string_view component)>& pick)
{
    const int id = j["ref"].get<int>();
    Object* target = ctx.Lookup(id);
    if (!target)
    {
        ctx.Error(Concat("field '", field, "' refers to id ", id, ", which this file does not define"));
        return nullptr;
    }
    GameObject* go = dynamic_cast<GameObject*>(target);
    const std::string path = ctx.StringMember(j, "path");
    const std::string component = ctx.StringMember(j, "component");
    if (!go)
    {
        // What is not a GameObject is taken to be a Component without a further check. A path or
        // component name is then followed from the object that owns it.
        auto* c = static_cast<Component*>(target);
        go = &c->GetGameObject();
        if (path.empty() && component.empty())
        {
            // A component id: accept it when it is what the field holds.
            if (Object* picked = pick(*go, TypeRegistry::Instance().NameOf(*c)))
            {
                return picked;
            }
        }
    }
    if (!path.empty())
    {
        Transform* t = go->GetTransform().Find(path);
        if (!t)
        {
            ctx.Error(Concat("field '", field, "': object ", id, " has no descendant '", path, "'"));
            return nullptr;
        }
        go = &t->GetGameObject();
    }
    Object* picked = pick(*go, component);
    if (!picked)
    {
        ctx.Error(Concat("field '", field, "': object '", go->Name(), "' has no ",
                         component.empty() ? std::string("component of the field's type") : component));
    }
    return picked;
}

bool IsRegisteredComponentOfName(const Component& c, std::string_view typeName)
{
    const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
    return info && info->isInstance && info->isInstance(c);
}

const TypeInfo& StructTypeInfo(const std::type_info& type, const std::function<void(TypeInfo&)>& build)
{
    static std::map<std::type_index, std::unique_ptr<TypeInfo>> s_structs;
    auto& slot = s_structs[std::type_index(type)];
    // Built at the first request for a type and reused afterwards; the returned reference stays
    // valid because later entries do not move this one.
    if (!slot)
    {
        slot = std::make_unique<TypeInfo>();
        slot->name = type.name();
        build(*slot);
    }
    return *slot;
}

TypeRegistry& TypeRegistry::Instance()
{
    static TypeRegistry s_instance;
    return s_instance;
}

TypeInfo& TypeRegistry::Add(std::string name)
{
    // The slot must be looked up before `name` is moved from. Adding a name again destroys its
    // former TypeInfo, so pointers that Find() gave out for it end here.
    auto& slot = m_types[name];
    slot = std::make_unique<TypeInfo>();
    slot->name = std::move(name);
    return *slot;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const
{
    auto it = m_types.find(name);
    return it == m_types.end() ? nullptr : it->second.get();
}

std::string_view TypeRegistry::NameOf(const Component& c) const
{
    auto it = m_componentNames.find(std::type_index(typeid(c)));
    return it == m_componentNames.end() ? std::string_view{} : std::string_view(it->second);
}

} // namespace tw
