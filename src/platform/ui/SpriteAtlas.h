#pragma once

#include "platform/ui/Sprite.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tw
{

class Texture;

// Sprites packed into one RGBA texture, read from an image and a JSON description:
//   {"size": [w, h], "sprites": {"Name": {"rect": [x, y, w, h], "border": [l, b, r, t],
//                                          "pivot": [px, py]}}}
// with rects in pixels from the image's top-left (as tools write them; converted to the
// texture's bottom-up rows here), borders in pixels, and pivots normalised (0..1) over the
// sprite. The UI draws every sprite of the shared atlas in one batch. A broken or missing file
// logs one line "file: what is wrong" and leaves the atlas empty (every lookup then fails).
class SpriteAtlas
{
public:
    // The game's UI atlas, "UI/Sprites" (.json with .rgba, else .png) under the asset roots,
    // loaded on first use. Replace(atlas) swaps it (tests give their own).
    static SpriteAtlas& Shared();
    static void ReplaceShared(std::unique_ptr<SpriteAtlas> atlas);

    static std::unique_ptr<SpriteAtlas> Load(const std::filesystem::path& json,
                                             const std::filesystem::path& png);
    // From a description already parsed and a texture made in code (tests, tools).
    static std::unique_ptr<SpriteAtlas> FromJson(std::string_view jsonText, std::shared_ptr<Texture> texture,
                                                 const std::string& name);

    const Sprite* Find(std::string_view name) const;
    const Texture* GetTexture() const { return m_texture.get(); }
    const std::string& SourceName() const { return m_name; }
    std::size_t Count() const { return m_sprites.size(); }
    // Sprite names in name order.
    std::vector<std::string> Names() const;

private:
    std::string m_name;
    std::shared_ptr<Texture> m_texture;
    std::map<std::string, Sprite, std::less<>> m_sprites;
};

} // namespace tw
