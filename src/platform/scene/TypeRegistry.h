/*
 * Maps field names in JSON to members of C++ types. Registering a type runs its static Describe(),
 * which fills a TypeInfo with one closure per field; the closure casts the object pointer back and
 * hands the JSON value to the FieldCodec for the member's type. Codecs for lists and records call
 * further codecs, so nested content is read by recursion. Object references are not settled in
 * place but deferred through the LoadContext, so a field that was read must stay at its address
 * until that work has run.
 */
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector4.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/AssetRef.h"
#include "platform/scene/DataAsset.h"
#include "platform/scene/LoadContext.h"

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace tw
{

using Json = nlohmann::json;

// Reflection for content: component, data-asset and record types register their fields by name
// (the code's field names), so scene, template and data files can set them. A type describes
// itself in a static member:
//
//   static void Describe(TypeDescriptor<Fan>& d)
//   {
//       d.Base<InteractiveElement>();
//       d.Field("m_force", &Fan::m_force);
//   }
//
// and is registered once at start-up (RegisterComponent<Fan>("Fan")). Enumerations used as fields
// register their member names in value order (RegisterEnum<Medal>({"NoMedal", "Bronze", ...})).

struct FieldInfo
{
    std::string name;
    // `object` must point at an instance of the described type itself: the closure casts it back
    // from void* with no check.
    std::function<void(void* object, const Json& value, LoadContext& ctx)> read;
};

struct TypeInfo
{
    std::string name;
    std::vector<FieldInfo> fields;
    std::function<Component*(GameObject&)> addComponent;     // component types
    std::function<std::shared_ptr<DataAsset>()> createAsset; // data-asset types
    // Returns whether `c` is of this type (or derives from it).
    std::function<bool(const Component&)> isInstance;

    const FieldInfo* FindField(std::string_view fieldName) const
    {
        // The first match wins, so a base field added by Base() before a derived field of the same
        // name hides the latter.
        for (const auto& f : fields)
        {
            if (f.name == fieldName)
            {
                return &f;
            }
        }
        return nullptr;
    }
    // Reads every member of `object` that names a field; unknown names are logged and skipped.
    void ReadFields(void* object, const Json& values, LoadContext& ctx) const;
};

template <typename T> class TypeDescriptor;

// A Describe inherited from a base does not count when it takes TypeDescriptor<Base>&, because
// TypeDescriptor<Derived> is an unrelated type. Such a type registers without an error but with no
// fields, so a derived type that wants its base's fields needs its own Describe that calls Base().
template <typename T>
concept Describable = requires(TypeDescriptor<T>& d)
{
    T::Describe(d);
};

// --- enumerations -----------------------------------------------------------------------------

template <typename E> struct EnumNames
{
    static std::vector<std::string>& Names()
    {
        static std::vector<std::string> s_names;
        return s_names;
    }
};

// Position is value: with {"NoMedal", "Bronze"}, "Bronze" reads as 1. The names must therefore
// cover the values from 0 upwards without gaps. A second call replaces the list.
template <typename E> void RegisterEnum(std::vector<std::string> names)
{
    EnumNames<E>::Names() = std::move(names);
}

// --- field codecs -----------------------------------------------------------------------------

template <typename T, typename Enable = void> struct FieldCodec;

std::string DescribeJson(const Json& value);

template <> struct FieldCodec<bool>
{
    static void Read(bool& out, const Json& j, LoadContext& ctx, std::string_view field)
    {
        if (j.is_boolean())
        {
            out = j.get<bool>();
        }
        else
        {
            ctx.Error(Concat("field '", field, "' expects true or false, got ", DescribeJson(j)));
        }
    }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>>
{
    static void Read(T& out, const Json& j, LoadContext& ctx, std::string_view field)
    {
        if (j.is_number())
        {
            // Converts whatever kind of number the JSON holds, so 2.7 read into an int gives 2.
            out = j.get<T>();
        }
        else
        {
            ctx.Error(Concat("field '", field, "' expects a number, got ", DescribeJson(j)));
        }
    }
};

template <> struct FieldCodec<std::string>
{
    static void Read(std::string& out, const Json& j, LoadContext& ctx, std::string_view field)
    {
        if (j.is_string())
        {
            out = j.get<std::string>();
        }
        else
        {
            ctx.Error(Concat("field '", field, "' expects a string, got ", DescribeJson(j)));
        }
    }
};

// Reads an array of exactly n numbers (or, when minCount < n, at least minCount of them).
bool ReadNumbers(const Json& j, float* out, size_t n, size_t minCount, LoadContext& ctx,
                 std::string_view field);

template <> struct FieldCodec<Vector2>
{
    static void Read(Vector2& out, const Json& j, LoadContext& ctx, std::string_view field)
    {
        float v[2] = {out.x, out.y};
        if (ReadNumbers(j, v, 2, 2, ctx, field))
        {
            out = {v[0], v[1]};
        }
    }
};

template <> struct FieldCodec<Vector3>
{
    static void Read(Vector3& out, const Json& j, LoadContext& ctx, std::string_view field)
    {
        float v[3] = {out.x, out.y, out.z};
        if (ReadNumbers(j, v, 3, 3, ctx, field))
        {
            out = {v[0], v[1], v[2]};
        }
    }
};

template <> struct FieldCodec<Vector4>
{
    static void Read(Vector4& out, const Json& j, LoadContext& ctx, std::string_view field)
    {
        float v[4] = {out.x, out.y, out.z, out.w};
        if (ReadNumbers(j, v, 4, 4, ctx, field))
        {
            out = {v[0], v[1], v[2], v[3]};
        }
    }
};

template <> struct FieldCodec<Color>
{
    static void Read(Color& out, const Json& j, LoadContext& ctx, std::string_view field)
    {
        // Alpha starts at 1 and not at out.a: [0.2, 0.4, 0.6] gives an opaque colour even when the
        // old one was translucent, and a fourth number overrides it.
        float v[4] = {out.r, out.g, out.b, 1.0f};
        if (ReadNumbers(j, v, 4, 3, ctx, field))
        {
            out = {v[0], v[1], v[2], v[3]};
        }
    }
};

// Rotations are written as Euler degrees [x, y, z].
template <> struct FieldCodec<Quaternion>
{
    static void Read(Quaternion& out, const Json& j, LoadContext& ctx, std::string_view field)
    {
        float v[3] = {0, 0, 0};
        if (ReadNumbers(j, v, 3, 3, ctx, field))
        {
            out = Quaternion::Euler(v[0], v[1], v[2]);
        }
    }
};

template <typename E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>>
{
    static void Read(E& out, const Json& j, LoadContext& ctx, std::string_view field)
    {
        // Names are fetched at read time, so RegisterEnum() may run after the type that uses the
        // enumeration is registered, as long as it runs before loading.
        const auto& names = EnumNames<E>::Names();
        if (j.is_number_integer())
        {
            // A number is taken as the raw value and not compared with the names, so it works for
            // an unregistered enumeration too.
            out = static_cast<E>(j.get<int>());
            return;
        }
        if (j.is_string())
        {
            const std::string s = j.get<std::string>();
            for (size_t i = 0; i < names.size(); ++i)
            {
                if (names[i] == s)
                {
                    out = static_cast<E>(i);
                    return;
                }
            }
        }
        std::string known;
        for (const auto& n : names)
        {
            known += (known.empty() ? "" : ", ") + n;
        }
        ctx.Error(Concat("field '", field, "' expects one of [", known, "], got ", DescribeJson(j)));
    }
};

template <typename T> struct FieldCodec<std::vector<T>>
{
    static void Read(std::vector<T>& out, const Json& j, LoadContext& ctx, std::string_view field)
    {
        if (!j.is_array())
        {
            ctx.Error(Concat("field '", field, "' expects a list, got ", DescribeJson(j)));
            return;
        }
        // Sized once before any element is read: deferred reference fix-ups keep element
        // addresses, so the vector must not grow afterwards. Fix-ups still pending for the old
        // elements (a template's list that an override replaces) would write freed memory.
        if (!out.empty())
        {
            ctx.CancelFixupsInto(out.data(), out.data() + out.size());
        }
        // Emptying first makes resize() build every element anew, so the new list replaces the old
        // one and record members missing from the JSON get their defaults, not values left by an
        // earlier element. The cancel above has to come before this, as size() is 0 afterwards.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
        {
            // A bad element is reported but keeps its place with a default value, so the list
            // length still matches the JSON.
            FieldCodec<T>::Read(out[i], j[i], ctx, field);
        }
    }
};

// Resolves {"ref": id, "path": "Child/Grandchild", "component": "Type"} once the load is complete.
Object* ResolveReference(const Json& j, LoadContext& ctx, std::string_view field,
                         const std::function<Object*(GameObject&, std::string_view component)>& pick);
bool IsRegisteredComponentOfName(const Component& c, std::string_view typeName);

template <typename T> struct FieldCodec<Ref<T>>
{
    static void Read(Ref<T>& out, const Json& j, LoadContext& ctx, std::string_view field)
    {
        out = nullptr;
        // An earlier read, such as a template's, may have queued a fix-up for this member. Without
        // the cancel it would run later and overwrite what is read here, even an explicit null.
        ctx.CancelFixupsInto(&out, &out + 1);
        if (j.is_null())
        {
            return;
        }
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_number_integer())
        {
            ctx.Error(Concat("field '", field, "' expects {\"ref\": id}, got ", DescribeJson(j)));
            return;
        }
        // The closure outlives this call, so it copies the JSON and the field name, which are only
        // borrowed here. It keeps plain addresses for the field and the context: both must still
        // exist, unmoved, when the fix-up runs.
        Ref<T>* target = &out;
        const std::string fieldName(field);
        ctx.Defer(
            [target, j, &ctx, fieldName]
            {
                Object* o = ResolveReference(
                    j, ctx, fieldName,
                    [](GameObject& go, std::string_view component) -> Object*
                    {
                        if constexpr (std::is_same_v<T, GameObject>)
                        {
                            (void)component;
                            return &go;
                        }
                        else
                        {
                            // Takes the first component in the object's order that is a T. When a
                            // component name is given, it must also be of that registered type or
                            // derive from it, so a field of a base type can ask for one particular
                            // subclass.
                            for (const auto& c : go.Components())
                            {
                                if (auto* t = dynamic_cast<T*>(c.get());
                                    t && (component.empty() || IsRegisteredComponentOfName(*c, component)))
                                {
                                    return t;
                                }
                            }
                            return nullptr;
                        }
                    });
                *target = static_cast<T*>(o);
            },
            target);
    }
};

template <typename T> struct FieldCodec<AssetRef<T>>
{
    static void Read(AssetRef<T>& out, const Json& j, LoadContext& ctx, std::string_view field)
    {
        if (j.is_null())
        {
            out = {};
            return;
        }
        if (!j.is_string())
        {
            ctx.Error(Concat("field '", field, "' expects an asset path, got ", DescribeJson(j)));
            return;
        }
        const std::string path = j.get<std::string>();
        if (path.empty())
        {
            out = {};
            return;
        }
        auto asset = AssetDatabase::Instance().Load<T>(path);
        if (!asset)
        {
            ctx.Error(Concat("field '", field, "' names asset '", path, "' which could not be loaded"));
        }
        // Built from the path even when loading failed, then with an empty asset. Unlike object
        // references, assets are requested right here and need no fix-up.
        out = AssetRef<T>(path, std::move(asset));
    }
};

const TypeInfo& StructTypeInfo(const std::type_info& type, const std::function<void(TypeInfo&)>& build);

// Plain records with a Describe (for instance a scene reference or a per-level settings record).
template <typename T>
struct FieldCodec<T,
                  std::enable_if_t<Describable<T> && !std::is_base_of_v<Component, T> && !std::is_enum_v<T>>>
{
    static void Read(T& out, const Json& j, LoadContext& ctx, std::string_view field);
};

// --- descriptors ------------------------------------------------------------------------------

template <typename T> class TypeDescriptor
{
public:
    explicit TypeDescriptor(TypeInfo& info) : m_info(info) {}

    // F and Owner are deduced from the member pointer. Owner may be a base of T, since &Fan::m_x
    // has the base's type when m_x is declared there.
    template <typename F, typename Owner> TypeDescriptor& Field(std::string name, F Owner::*member)
    {
        static_assert(std::is_base_of_v<Owner, T>);
        const std::string fieldName = name;
        m_info.fields.push_back(
            {std::move(name), [member, fieldName](void* object, const Json& value, LoadContext& ctx)
             {
                 T* self = static_cast<T*>(object);
                 FieldCodec<F>::Read(static_cast<Owner*>(self)->*member, value, ctx, fieldName);
             }});
        return *this;
    }

    // Adds every field the base type describes.
    template <typename B> TypeDescriptor& Base()
    {
        static_assert(std::is_base_of_v<B, T>);
        // A base without a Describe of its own adds nothing and raises no error.
        if constexpr (Describable<B>)
        {
            // Base() calls inside B's Describe land in this scratch list too, so fields from
            // further up the hierarchy come along with B's own.
            TypeInfo baseInfo;
            TypeDescriptor<B> baseDescriptor(baseInfo);
            B::Describe(baseDescriptor);
            for (auto& f : baseInfo.fields)
            {
                auto read = f.read;
                m_info.fields.push_back({f.name, [read](void* object, const Json& value, LoadContext& ctx)
                                         {
                                             // The base's reader expects a B*, so the pointer goes
                                             // from void* to T* and then to B*. Passing the void*
                                             // on unchanged would give a wrong address whenever B
                                             // does not sit at the start of T, as with a second
                                             // base class.
                                             read(static_cast<B*>(static_cast<T*>(object)), value, ctx);
                                         }});
            }
        }
        return *this;
    }

private:
    TypeInfo& m_info;
};

template <typename T>
void FieldCodec<T, std::enable_if_t<Describable<T> && !std::is_base_of_v<Component, T> &&
                                    !std::is_enum_v<T>>>::Read(T& out, const Json& j, LoadContext& ctx,
                                                               std::string_view field)
{
    if (!j.is_object())
    {
        ctx.Error(Concat("field '", field, "' expects an object, got ", DescribeJson(j)));
        return;
    }
    // The lambda runs only on the first read of a T; later reads reuse the cached field list.
    const TypeInfo& info = StructTypeInfo(typeid(T),
                                          [](TypeInfo& i)
                                          {
                                              TypeDescriptor<T> d(i);
                                              T::Describe(d);
                                          });
    info.ReadFields(&out, j, ctx);
}

// --- the registry -----------------------------------------------------------------------------

class TypeRegistry
{
public:
    static TypeRegistry& Instance();

    template <typename T> TypeInfo& RegisterComponent(std::string name)
    {
        static_assert(std::is_base_of_v<Component, T>);
        TypeInfo& info = Add(std::move(name));
        info.addComponent = [](GameObject& go) -> Component*
        {
            return go.AddComponent<T>();
        };
        info.isInstance = [](const Component& c)
        {
            return dynamic_cast<const T*>(&c) != nullptr;
        };
        Describe<T>(info);
        // `name` was moved into Add(), so the name is taken from info. A type registered under two
        // names reports the later one.
        m_componentNames[std::type_index(typeid(T))] = info.name;
        return info;
    }

    // Shares one set of names with components: registering a data asset under a component's name
    // replaces that entry. It sets no isInstance, so callers must test that function before using
    // it.
    template <typename T> TypeInfo& RegisterDataAsset(std::string name)
    {
        static_assert(std::is_base_of_v<DataAsset, T>);
        TypeInfo& info = Add(std::move(name));
        info.createAsset = []
        {
            return std::make_shared<T>();
        };
        Describe<T>(info);
        return info;
    }

    const TypeInfo* Find(std::string_view name) const;
    // Registered name of a component's exact type; empty when unregistered.
    std::string_view NameOf(const Component& c) const;

private:
    template <typename T> static void Describe(TypeInfo& info)
    {
        // Types without a Describe are still registered and can be created, but a field given for
        // them is reported as unknown.
        if constexpr (Describable<T>)
        {
            TypeDescriptor<T> d(info);
            T::Describe(d);
        }
    }
    TypeInfo& Add(std::string name);

    // std::less<> lets Find() search by string_view without building a string. Each TypeInfo has
    // its own allocation, so references to it stay valid while other names are added.
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> m_types;
    std::map<std::type_index, std::string> m_componentNames;
};

} // namespace tw
