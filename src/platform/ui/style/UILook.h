#pragma once

#include "platform/math/Color.h"

#include <cstdint>

namespace tw
{

// The game's one look: its palette, its corner radius and its type scale (assets/README.md, "UI
// look", says what each is for). Colours are sRGB, like material colours: a Color here holds the
// sRGB components in 0..1. Sizes are canvas units at the 1920x1080 reference resolution. The UI
// art tool draws the sprites from the same values.
// An sRGB colour written as 0xRRGGBB.
constexpr Color ColorFromHex(std::uint32_t rgb, float alpha = 1.0f)
{
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

struct UILook
{
    // Palette.
    static constexpr Color BACKGROUND = ColorFromHex(0x18213A);     // behind every screen
    static constexpr Color SCRIM = ColorFromHex(0x0B1020, 0.72f);   // behind popups, the fade panel
    static constexpr Color PANEL = ColorFromHex(0x26345A);          // panels and cards
    static constexpr Color PANEL_RAISED = ColorFromHex(0x33467A);   // buttons and fields on a panel
    static constexpr Color OUTLINE = ColorFromHex(0x4E64A0);        // panel outlines, separators, tracks
    static constexpr Color TEXT = ColorFromHex(0xF5F7FF);           // text and icons
    static constexpr Color TEXT_MUTED = ColorFromHex(0xA7B3D6);     // secondary text, hints
    static constexpr Color TEXT_ON_ACCENT = ColorFromHex(0x0E2E2B); // text on accent and medal fills
    static constexpr Color ACCENT = ColorFromHex(0x2EC4B6);         // the main action, sliders, toggles on
    static constexpr Color ACCENT_PRESSED = ColorFromHex(0x229A8F); // the main action held down
    static constexpr Color FOCUS = ColorFromHex(0xFFE45C);          // the keyboard and controller focus ring
    static constexpr Color SUCCESS = ColorFromHex(0x5BD37A);        // level complete, ticks
    static constexpr Color RED = ColorFromHex(0xED1712);            // the RED control (its material's colour)
    static constexpr Color RED_ACTIVE = ColorFromHex(0xFF5233);     // RED held down (its active material)
    static constexpr Color BLUE = ColorFromHex(0x0D5CFF);        // the BLUE control (its material's colour)
    static constexpr Color BLUE_ACTIVE = ColorFromHex(0x4D9EFF); // BLUE held down (its active material)
    static constexpr Color BRONZE = ColorFromHex(0xC8783C);
    static constexpr Color SILVER = ColorFromHex(0xC9D1DB);
    static constexpr Color GOLD = ColorFromHex(0xF5C23B);
    static constexpr Color MEDAL_EMPTY = ColorFromHex(0x3A4668); // a medal not won yet
    static constexpr Color DISABLED = ColorFromHex(0x5D6683);    // fills of disabled widgets
    static constexpr Color DISABLED_TEXT = ColorFromHex(0x8A92AB);
    static constexpr Color SHADOW = ColorFromHex(0x000000, 0.45f);

    // Shape.
    static constexpr float CORNER_RADIUS = 24; // panels, buttons, the focus ring (offset outwards)
    static constexpr float FOCUS_RING_WIDTH = 6;
    static constexpr float FOCUS_RING_OFFSET = 8; // the ring's inner edge past the widget's edge

    // Type scale, smallest to largest.
    static constexpr float TEXT_CAPTION = 18; // footnotes, version, small labels
    static constexpr float TEXT_BODY = 22;    // paragraphs, tutorial text
    static constexpr float TEXT_LABEL = 26;   // buttons, list entries, level names
    static constexpr float TEXT_TITLE = 36;   // popup and panel titles
    static constexpr float TEXT_HEADING = 48; // screen titles, the HUD timer
    static constexpr float TEXT_DISPLAY = 70; // big numbers, results
    static constexpr float TEXT_HERO = 100;   // the game's name, the level name on its screen
};

} // namespace tw
