/*
 * Builds a table of named sprites from a JSON description and one texture, and holds the atlas
 * that the rest of the UI shares. Shared() finds the files and calls Load, which prepares the
 * texture and hands the text to FromJson, where each entry is checked and converted to the
 * texture's bottom-up coordinates. A bad description or image makes these loaders return null,
 * while a bad entry costs only that sprite or that property. Sprites point back at the atlas's
 * texture, so they are usable only while their atlas lives.
 */
#include "platform/ui/SpriteAtlas.h"

#include "platform/core/FileBytes.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "platform/scene/AssetDatabase.h"

#include <nlohmann/json.hpp>

namespace tw
{
namespace
{

// Shared and ReplaceShared both work on this one slot. It is built on first call, so use during
// static initialisation elsewhere finds it constructed.
std::unique_ptr<SpriteAtlas>& SharedSlot()
{
    static std::unique_ptr<SpriteAtlas> s_shared;
    return s_shared;
}

// Succeeds only for an array of exactly n numbers. On a non-number part way through, the earlier
// elements of out are already overwritten, so callers must restore their defaults after a failure.
bool ReadFloats(const nlohmann::json& j, float* out, std::size_t n)
{
    if (!j.is_array() || j.size() != n)
    {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i)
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

SpriteAtlas& SpriteAtlas::Shared()
{
    auto& shared = SharedSlot();
    if (!shared)
    {
        const AssetDatabase& assets = AssetDatabase::Instance();
        const auto json = assets.Locate("UI/Sprites", ".json");
        // The raw image uploads without decoding; the PNG serves when it is missing or damaged.
        const auto raw = assets.Locate("UI/Sprites", Texture::RAW_EXTENSION);
        const auto png = assets.Locate("UI/Sprites", ".png");
        if (json && (raw || png))
        {
            // A null result from the raw image, whatever the cause, falls through to the PNG
            // below.
            shared = raw ? Load(*json, *raw) : nullptr;
            if (!shared && png)
            {
                shared = Load(*json, *png);
            }
        }
        else
        {
            Log::Error("UI/Sprites: no sprite atlas (.json and .rgba or .png) under the asset roots; sprites "
                       "draw as placeholders");
        }
        // An empty atlas is stored after a failure, so the search and its errors are not repeated
        // on each call. The name is set because SpriteRef quotes it when a lookup fails.
        if (!shared)
        {
            shared = std::make_unique<SpriteAtlas>();
            shared->m_name = "UI/Sprites";
        }
    }
    return *shared;
}

void SpriteAtlas::ReplaceShared(std::unique_ptr<SpriteAtlas> atlas)
{
    // Passing null empties the slot, and the next Shared() loads from the assets again. The
    // previous atlas is destroyed here along with its sprites.
    SharedSlot() = std::move(atlas);
}

std::unique_ptr<SpriteAtlas> SpriteAtlas::Load(const std::filesystem::path& json,
                                               const std::filesystem::path& png)
{
    const auto bytes = ReadFileBytes(json);
    if (!bytes)
    {
        Log::Error(Concat(json.string(), ": cannot read the sprite atlas description"));
        return nullptr;
    }
    auto texture = Texture::Load(png);
    if (!texture)
    {
        return nullptr;
    }
    texture->SetFilter(TextureFilter::Bilinear);
    texture->SetRepeat(false);
    // Only the GPU needs the atlas once it is there (4 MB of pixels).
    texture->ReleasePixelsAfterUpload();
    const std::string text(bytes->begin(), bytes->end());
    return FromJson(text, std::move(texture), json.string());
}

std::unique_ptr<SpriteAtlas> SpriteAtlas::FromJson(std::string_view jsonText,
                                                   std::shared_ptr<Texture> texture, const std::string& name)
{
    auto atlas = std::make_unique<SpriteAtlas>();
    atlas->m_name = name;
    atlas->m_texture = std::move(texture);
    // With exceptions turned off, malformed text yields a discarded value, tested first below. The
    // contains test must come before the lookup, since operator[] on a const object requires the
    // key to exist.
    const nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("sprites") || !j["sprites"].is_object())
    {
        Log::Error(Concat(name, ": not a sprite atlas description (expects {\"size\", \"sprites\"})"));
        return nullptr;
    }
    const float texW = atlas->m_texture ? static_cast<float>(atlas->m_texture->Width()) : 0.0f;
    const float texH = atlas->m_texture ? static_cast<float>(atlas->m_texture->Height()) : 0.0f;
    float size[2] = {texW, texH};
    // A mismatch only warns: everything below is computed from texW and texH, not from size. A
    // missing "size" is accepted.
    if (j.contains("size") && (!ReadFloats(j["size"], size, 2) || size[0] != texW || size[1] != texH))
    {
        Log::Warning(Concat(name, ": \"size\" does not match the image (", texW, " x ", texH,
                            "); the image's size is used"));
    }
    if (texW <= 0.0f || texH <= 0.0f)
    {
        Log::Error(Concat(name, ": the atlas image is empty"));
        return nullptr;
    }
    for (const auto& [spriteName, entry] : j["sprites"].items())
    {
        float rect[4] = {};
        // The short-circuit order matters: rect is filled by ReadFloats before its numbers are
        // compared. A rect touching the right or bottom edge passes, one with no area does not.
        if (!entry.is_object() || !entry.contains("rect") || !ReadFloats(entry["rect"], rect, 4) ||
            rect[2] <= 0 || rect[3] <= 0 || rect[0] < 0 || rect[1] < 0 || rect[0] + rect[2] > texW ||
            rect[1] + rect[3] > texH)
        {
            Log::Error(
                Concat(name, ": sprite '", spriteName, "' has no valid \"rect\" inside the image; skipped"));
            continue;
        }
        float border[4] = {};
        if (entry.contains("border") && !ReadFloats(entry["border"], border, 4))
        {
            Log::Error(Concat(name, ": sprite '", spriteName, "' has a bad \"border\"; none used"));
            // All four are cleared because ReadFloats may have stored some before it failed.
            border[0] = border[1] = border[2] = border[3] = 0.0f;
        }
        float pivot[2] = {0.5f, 0.5f};
        if (entry.contains("pivot") && !ReadFloats(entry["pivot"], pivot, 2))
        {
            Log::Error(Concat(name, ": sprite '", spriteName, "' has a bad \"pivot\"; the centre is used"));
            pivot[0] = pivot[1] = 0.5f;
        }
        // For a 200 x 100 texture and rect [10, 20, 30, 40], y becomes 100 - 20 - 40 = 40. The UVs
        // then run from (0.05, 0.4) to (0.2, 0.8), and a centred pivot is (15, 20) pixels.
        Sprite s;
        s.name = spriteName;
        // Top-left origin in the file; the texture's rows run bottom-up.
        s.rect = {rect[0], texH - rect[1] - rect[3], rect[2], rect[3]};
        s.border = {std::max(border[0], 0.0f), std::max(border[1], 0.0f), std::max(border[2], 0.0f),
                    std::max(border[3], 0.0f)};
        s.pivot = {pivot[0] * rect[2], pivot[1] * rect[3]};
        s.uvMin = {s.rect.x / texW, s.rect.y / texH};
        s.uvMax = {s.rect.XMax() / texW, s.rect.YMax() / texH};
        s.texture = atlas->m_texture.get();
        // Map nodes do not move, so pointers returned by Find stay valid as the map grows.
        atlas->m_sprites.emplace(spriteName, std::move(s));
    }
    return atlas;
}

const Sprite* SpriteAtlas::Find(std::string_view name) const
{
    // The map's transparent comparator looks up the view directly, without building a std::string.
    const auto it = m_sprites.find(name);
    return it == m_sprites.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteAtlas::Names() const
{
    std::vector<std::string> names;
    names.reserve(m_sprites.size());
    for (const auto& [name, sprite] : m_sprites)
    {
        names.push_back(name);
    }
    return names;
}

} // namespace tw
