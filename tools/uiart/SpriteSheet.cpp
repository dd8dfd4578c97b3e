/*
 * Collects named sprites, lays them out in one atlas and saves that as a PNG, a JSON list and a
 * raw copy. Calls go in order: Add for each sprite, then Pack, then Json or Write. Pack sets every
 * sprite's rect and composes the pixel buffer, and the output methods only read what it left
 * behind. A sprite added later is missing from the atlas until Pack runs again.
 */
#include "SpriteSheet.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace tw::uiart
{

void SpriteSheet::Add(std::string name, SpriteImage image, std::array<int, 4> border)
{
    m_sprites.push_back({std::move(name), std::move(image), border});
}

void SpriteSheet::Pack(int width)
{
    // Sorting pointers leaves m_sprites in the order of the Add calls, which Json then follows.
    std::vector<Sprite*> order;
    for (Sprite& s : m_sprites)
    {
        order.push_back(&s);
    }
    // A stable sort keeps sprites of equal height in the order they were added, so the same input
    // gives the same layout.
    std::stable_sort(order.begin(), order.end(),
                     [](const Sprite* a, const Sprite* b) { return a->image.Height() > b->image.Height(); });
    int x = PADDING, y = PADDING, shelf = 0;
    for (Sprite* s : order)
    {
        const int w = s->image.Width(), h = s->image.Height();
        // Starts a new shelf when the sprite and its right padding do not fit. With width 256,
        // sprites 96 wide land at x = 2 and 100; a third at 198 would need 296, so it moves to x =
        // 2 on the next shelf.
        if (x + w + PADDING > width)
        {
            x = PADDING;
            y += shelf + PADDING;
            shelf = 0;
        }
        s->rect = {x, y, w, h};
        x += w + PADDING;
        shelf = std::max(shelf, h);
    }
    m_width = width;
    m_height = 1;
    // Rounds the height up to a power of two: 300 rows in use give 512.
    while (m_height < y + shelf + PADDING)
    {
        m_height *= 2;
    }
    m_rgba.assign(static_cast<std::size_t>(m_width) * m_height * 4, 0);
    for (const Sprite& s : m_sprites)
    {
        const std::vector<unsigned char> rgba = s.image.StraightRgba();
        const int w = s.image.Width(), h = s.image.Height();
        // The sprite and its edges extruded into the padding, so filtering at the rect's border
        // reads the sprite's own edge texels.
        for (int ty = -PADDING; ty < h + PADDING; ++ty)
        {
            for (int tx = -PADDING; tx < w + PADDING; ++tx)
            {
                // Clamping repeats the nearest edge texel: column -2 reads column 0, and column w
                // + 1 reads w - 1.
                const int sx = std::clamp(tx, 0, w - 1), sy = std::clamp(ty, 0, h - 1);
                const std::size_t src = (static_cast<std::size_t>(sy) * w + sx) * 4;
                const std::size_t dst = (static_cast<std::size_t>(s.rect[1] + ty) * m_width +
                                         static_cast<std::size_t>(s.rect[0] + tx)) *
                                        4;
                std::copy(rgba.begin() + static_cast<std::ptrdiff_t>(src),
                          rgba.begin() + static_cast<std::ptrdiff_t>(src) + 4,
                          m_rgba.begin() + static_cast<std::ptrdiff_t>(dst));
            }
        }
    }
}

std::string SpriteSheet::Json() const
{
    // The ordered variant writes keys as inserted rather than alphabetically.
    nlohmann::ordered_json root;
    root["size"] = {m_width, m_height};
    nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
    for (const Sprite& s : m_sprites)
    {
        // Sprites are keyed by name, so a repeated name replaces the earlier entry.
        sprites[s.name] = {{"rect", s.rect}, {"border", s.border}, {"pivot", s.pivot}};
    }
    root["sprites"] = std::move(sprites);
    return root.dump(1) + "\n";
}

bool SpriteSheet::Write(const std::filesystem::path& root) const
{
    const std::filesystem::path folder = root / "UI";
    std::error_code ec;
    // A failure here is not reported at once; it shows up when the PNG cannot be written.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path png = folder / "Sprites.png", json = folder / "Sprites.json";
    if (!stbi_write_png(png.string().c_str(), m_width, m_height, 4, m_rgba.data(), m_width * 4))
    {
        Log::Error(Concat(png.string(), ": cannot write the sprite atlas"));
        return false;
    }
    std::ofstream out(json, std::ios::binary);
    out << Json();
    // Tested after writing, so it catches a failed open as well as a failed write.
    if (!out)
    {
        Log::Error(Concat(json.string(), ": cannot write the sprite list"));
        return false;
    }
    return WriteRaw(folder / "Sprites.rgba");
}

bool SpriteSheet::WriteRaw(const std::filesystem::path& path) const
{
    // The game's copy: a header and the pixels as GL takes them (rows bottom-up), so that the
    // game uploads them straight from the file with nothing to decode.
    std::ofstream out(path, std::ios::binary);
    // Eight bytes leave out the array's terminating null.
    out.write(RAW_MAGIC, 8);
    for (const int value : {m_width, m_height})
    {
        const auto v = static_cast<std::uint32_t>(value);
        const char bytes[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                               static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
        out.write(bytes, 4);
    }
    const auto rowBytes = static_cast<std::size_t>(m_width) * 4;
    // The buffer holds rows from the top, so walking it backwards puts the bottom row first.
    for (int row = m_height - 1; row >= 0; --row)
    {
        out.write(reinterpret_cast<const char*>(m_rgba.data()) + static_cast<std::size_t>(row) * rowBytes,
                  static_cast<std::streamsize>(rowBytes));
    }
    if (!out)
    {
        Log::Error(Concat(path.string(), ": cannot write the sprite atlas"));
        return false;
    }
    return true;
}

} // namespace tw::uiart
