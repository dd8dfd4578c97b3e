#pragma once

#include "balls/IChargeable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

#include <type_traits>

namespace tw
{

// A weak reference to whichever component implements IChargeable (the goal lights' charge stores),
// for elements whose authored charger may be any of them. Content writes it like a component
// reference, {"ref": id} with optional "path" and "component"; it resolves to that component, or
// to the first component on the object that implements IChargeable. Reads as none once the
// component is gone.
class ChargeableRef
{
public:
    ChargeableRef() = default;
    template <typename T>
    requires std::is_base_of_v<Component, T> && std::is_base_of_v<IChargeable, T> ChargeableRef(T* charger)
        : m_component(charger), m_chargeable(charger)
    {
    }

    IChargeable* Get() const { return m_component ? m_chargeable : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    // Refers to `component` when it implements IChargeable, to none otherwise (the loader's path).
    void SetComponent(Component* component)
    {
        m_chargeable = component != nullptr ? dynamic_cast<IChargeable*>(component) : nullptr;
        m_component = m_chargeable != nullptr ? component : nullptr;
    }

private:
    Ref<Component> m_component;
    // Valid while m_component resolves: both name the same live object.
    IChargeable* m_chargeable = nullptr;
};

template <> struct FieldCodec<ChargeableRef>
{
    static void Read(ChargeableRef& out, const Json& j, LoadContext& ctx, std::string_view field)
    {
        out.SetComponent(nullptr);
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
        ChargeableRef* target = &out;
        const std::string fieldName(field);
        ctx.Defer(
            [target, j, &ctx, fieldName]
            {
                Object* o = ResolveReference(
                    j, ctx, fieldName,
                    [](GameObject& go, std::string_view component) -> Object*
                    {
                        for (const auto& c : go.Components())
                        {
                            if (dynamic_cast<IChargeable*>(c.get()) != nullptr &&
                                (component.empty() || IsRegisteredComponentOfName(*c, component)))
                            {
                                return c.get();
                            }
                        }
                        return nullptr;
                    });
                target->SetComponent(static_cast<Component*>(o));
            },
            target);
    }
};

} // namespace tw
