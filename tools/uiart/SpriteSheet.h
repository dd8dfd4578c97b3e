#pragma once

#include "SpriteImage.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace tw::uiart
{

// Named sprites packed into one atlas and written as UI/Sprites.png (straight alpha, RGBA), as
// UI/Sprites.rgba (the same pixels raw, the format the game's Texture uploads without decoding:
// RAW_MAGIC, width and height as little-endian 32-bit numbers, rows bottom-up) and as
// UI/Sprites.json:
//   {"size":[w,h], "sprites":{"Name":{"rect":[x,y,w,h], "border":[left,bottom,right,top],
//                                     "pivot":[px,py]}}}
// rect in pixels from the top-left corner; border: nine-slice borders in pixels, 0 when the
// sprite is not sliced; pivot 0..1 from the bottom-left corner.
class SpriteSheet
{
public:
    struct Sprite
    {
        std::string name;
        SpriteImage image;
        std::array<int, 4> border{}; // left, bottom, right, top
        std::array<float, 2> pivot{0.5f, 0.5f};
        std::array<int, 4> rect{}; // set by Pack
    };

    static constexpr int PADDING = 2; // texels between sprites, filled by extruding their edges
    static constexpr char RAW_MAGIC[9] = "TWRGBA01";

    void Add(std::string name, SpriteImage image, std::array<int, 4> border = {});
    // Places every sprite (tallest first, on shelves) and composes the atlas.
    void Pack(int width);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<Sprite>& Sprites() const { return m_sprites; }
    const std::vector<unsigned char>& Rgba() const { return m_rgba; }
    std::string Json() const;

    // Writes UI/Sprites.png, UI/Sprites.rgba and UI/Sprites.json under `root`; false (logged) on
    // failure.
    bool Write(const std::filesystem::path& root) const;
    // The raw atlas alone.
    bool WriteRaw(const std::filesystem::path& path) const;

private:
    std::vector<Sprite> m_sprites;
    int m_width = 0, m_height = 0;
    std::vector<unsigned char> m_rgba;
};

} // namespace tw::uiart
