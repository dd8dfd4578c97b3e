/*
 * Turns a sprite name from content into a pointer into the shared atlas, once, and remembers the
 * answer. A reference made from a pointer counts as resolved from the start and never consults the
 * atlas.
 */
#include "platform/ui/SpriteRef.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/SpriteAtlas.h"

namespace tw
{
namespace
{

std::string PathOf(const GameObject& object)
{
    // Walks up the parents, putting each name in front, which gives "Root/Panel/Icon" for an Icon
    // two levels down.
    std::string path = object.Name();
    for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
    {
        path = t->GetGameObject().Name() + "/" + path;
    }
    return path;
}

} // namespace

SpriteRef::SpriteRef(const Sprite* sprite) : m_sprite(sprite), m_resolved(true)
{
    if (sprite)
    {
        m_name = sprite->name;
    }
}

SpriteRef SpriteRef::Named(std::string name, std::string file)
{
    SpriteRef ref;
    ref.m_name = std::move(name);
    ref.m_file = std::move(file);
    return ref;
}

const Sprite* SpriteRef::Resolve(const GameObject* owner) const
{
    if (!m_resolved)
    {
        // Set before the lookup, so a missing name is logged once and later calls just return
        // null.
        m_resolved = true;
        if (!m_name.empty())
        {
            const SpriteAtlas& atlas = SpriteAtlas::Shared();
            m_sprite = atlas.Find(m_name);
            if (!m_sprite)
            {
                Log::Error(Concat(m_file.empty() ? std::string("(code)") : m_file, ": ",
                                  owner ? PathOf(*owner) : std::string("?"), ": no sprite '", m_name, "' in ",
                                  atlas.SourceName(), "; a placeholder is drawn"));
            }
        }
    }
    return m_sprite;
}

} // namespace tw
