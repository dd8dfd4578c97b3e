#pragma once

#include "platform/scene/TypeRegistry.h"

#include <string>

namespace tw
{

struct Sprite;
class GameObject;

// A sprite as content names it: the sprite's name in the shared UI atlas, written as a string
// ("m_sprite": "PanelRounded"). The name is resolved on first use; a name the atlas lacks logs
// one line with the file that named it and the object's path, and the image shows the missing-
// sprite placeholder. Code can also point it at a sprite directly.
class SpriteRef
{
public:
    SpriteRef() = default;
    SpriteRef(const Sprite* sprite);
    static SpriteRef Named(std::string name, std::string file = {});

    const std::string& Name() const { return m_name; }
    bool IsSet() const { return m_sprite != nullptr || !m_name.empty(); }
    // The sprite, or null: none set, or (logged once, naming `owner`'s path) not in the atlas.
    const Sprite* Resolve(const GameObject* owner) const;
    // Whether a name was given that the atlas does not have.
    bool IsMissing(const GameObject* owner) const { return !m_name.empty() && !Resolve(owner); }

private:
    std::string m_name;
    std::string m_file;
    mutable const Sprite* m_sprite = nullptr;
    mutable bool m_resolved = false;
};

template <> struct FieldCodec<SpriteRef>
{
    static void Read(SpriteRef& out, const Json& j, LoadContext& ctx, std::string_view field)
    {
        if (j.is_null())
        {
            out = {};
        }
        else if (j.is_string())
        {
            out = SpriteRef::Named(j.get<std::string>(), ctx.File());
        }
        else
        {
            ctx.Error(Concat("field '", field, "' expects a sprite name, got ", DescribeJson(j)));
        }
    }
};

} // namespace tw
