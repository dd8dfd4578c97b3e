/*
 * Draws the UI's sprites from distance functions and packs them into one sheet. Each helper makes
 * an image of the requested size and fills it in layers, back to front; shapes stop half a pixel
 * short of the border so that their smoothed edge fits inside. Build calls the helpers with fixed
 * sizes, gives stretchable sprites their nine-slice borders, appends the scan hint's frames and
 * packs last. The sizes and borders in Build depend on each other, so a change to a radius, lip or
 * margin has to be carried into the matching border.
 */
#include "UIArt.h"

#include "ARScanHintArt.h"
#include "Shapes.h"
#include "platform/ui/style/UILook.h"

namespace tw::uiart
{

namespace
{
constexpr float R = UILook::CORNER_RADIUS;
const Color WHITE = Color::White();
const Color LIP = ColorFromHex(0xB8C0D8); // the darker underside of tinted buttons

// Scales the colour but keeps alpha, so a darkened colour is as opaque as its source.
Color Shade(const Color& c, float f)
{
    return {c.r * f, c.g * f, c.b * f, c.a};
}
Color Mix(const Color& a, const Color& b, float t)
{
    return Color::LerpUnclamped(a, b, t);
}

// A rounded rectangle filling a w x h sprite (its edge half a pixel inside the sprite).
SpriteImage Panel(int w, int h, float radius, const Color& color)
{
    SpriteImage image(w, h);
    const float hw = static_cast<float>(w) * 0.5f, hh = static_cast<float>(h) * 0.5f;
    // With w = 96 the shape runs from 0.5 to 95.5. The outermost pixel centres lie exactly on the
    // edge and get half coverage.
    image.Fill([=](float x, float y)
               { return Shapes::RoundedRect(x, y, hw, hh, hw - 0.5f, hh - 0.5f, radius); },
               color);
    return image;
}

SpriteImage Outline(int w, int h, float radius, float width, float inset)
{
    SpriteImage image(w, h);
    const float hw = static_cast<float>(w) * 0.5f, hh = static_cast<float>(h) * 0.5f;
    // Width 4 with no inset gives 2.5, so the stroke covers 0.5 to 4.5 pixels from the sprite's
    // side.
    const float edge = 0.5f + inset + width * 0.5f; // the stroke's centre line, from the sprite's edge
    image.Fill(
        [=](float x, float y)
        {
            // The corner radius shrinks by as much as the centre line moves in from a Panel's
            // edge. Adding half the stroke width back makes the outer corner match a Panel of the
            // same radius when inset is 0.
            return Shapes::Stroke(
                Shapes::RoundedRect(x, y, hw, hh, hw - edge, hh - edge, radius - edge + 0.5f), width * 0.5f);
        },
        WHITE);
    return image;
}

// A tinted button: a white face over a grey lip; pressed, the face sinks onto the lip.
SpriteImage Button(int w, int h, float radius, int lip, bool pressed)
{
    SpriteImage image(w, h);
    const float hw = static_cast<float>(w) * 0.5f;
    // Half the height of the face; h includes the lip. For h = 104 and lip = 8 this is 48, so the
    // raised face spans 0.5 to 95.5 and the lip shape 8.5 to 103.5.
    const float faceH = static_cast<float>(h - lip) * 0.5f;
    // Three quarters of the lip: with lip = 8 the face drops 6 pixels and 2 pixels of lip still
    // show. The sprite keeps its size, so both states share one layout.
    const float sink = pressed ? static_cast<float>(lip) * 0.75f : 0.0f;
    image.Fill([=](float x, float y)
               { return Shapes::RoundedRect(x, y, hw, faceH + lip, hw - 0.5f, faceH - 0.5f, radius); },
               LIP);
    image.Fill([=](float x, float y)
               { return Shapes::RoundedRect(x, y, hw, faceH + sink, hw - 0.5f, faceH - 0.5f, radius); },
               pressed ? Shade(WHITE, 0.9f) : WHITE);
    return image;
}

// Button's scheme with circles: size is the diameter, and the sprite is taller by the lip. Size
// 128 with lip 8 gives 128 x 136.
SpriteImage RoundButton(int size, int lip, bool pressed)
{
    SpriteImage image(size, size + lip);
    const float c = static_cast<float>(size) * 0.5f, r = c - 0.5f;
    const float sink = pressed ? static_cast<float>(lip) * 0.75f : 0.0f;
    image.Fill([=](float x, float y) { return Shapes::Circle(x, y, c, c + lip, r); }, LIP);
    image.Fill([=](float x, float y) { return Shapes::Circle(x, y, c, c + sink, r); },
               pressed ? Shade(WHITE, 0.9f) : WHITE);
    return image;
}

// The RED and BLUE controls: a round button in the control's colour, marked as the level's
// elements are (RED with diagonal stripes, BLUE with dots), so they read without colour too.
SpriteImage ControlButton(int size, int lip, bool red, bool pressed)
{
    const Color base =
        red ? (pressed ? UILook::RED_ACTIVE : UILook::RED) : (pressed ? UILook::BLUE_ACTIVE : UILook::BLUE);
    const Color mark = Shade(base, 0.62f);
    SpriteImage image(size, size + lip);
    const float c = static_cast<float>(size) * 0.5f, r = c - 0.5f;
    const float sink = pressed ? static_cast<float>(lip) * 0.75f : 0.0f;
    // Centre of the face. The face, pattern, rim and highlight all follow it, while the lip stays
    // where it is.
    const float cy = c + sink;
    image.Fill([=](float x, float y) { return Shapes::Circle(x, y, c, c + lip, r); }, Shade(base, 0.45f));
    image.Fill([=](float x, float y) { return Shapes::Circle(x, y, c, cy, r); }, base);
    // For size 192, r is 95.5 and the pattern ends at about 84.
    const float faceR = r - static_cast<float>(size) * 0.06f; // the pattern stops short of the rim
    if (red)
    {
        // Proportional to the size, so the look holds at any scale: size 192 gives a period of
        // 30.72 and stripes half that wide.
        const float period = static_cast<float>(size) * 0.16f;
        image.Fill(
            [=](float x, float y) {
                // Stripes has no origin to pass in, so subtracting sink from y moves the pattern
                // down with the face. Without it the stripes would slide across the button when
                // pressed.
                return Shapes::Intersect(Shapes::Circle(x, y, c, cy, faceR),
                                         Shapes::Stripes(x, y - sink, period));
            },
            mark);
    }
    else
    {
        const float cell = static_cast<float>(size) * 0.17f;
        image.Fill(
            [=](float x, float y)
            {
                // Dots are centred on the face, so one sits in the middle and the grid sinks along
                // with it.
                return Shapes::Intersect(Shapes::Circle(x, y, c, cy, faceR - 2),
                                         Shapes::Dots(x, y, cell, cell * 0.3f, c, cy));
            },
            mark);
    }
    // A thin light rim and a soft highlight on the upper half.
    image.Fill([=](float x, float y) { return Shapes::Stroke(Shapes::Circle(x, y, c, cy, r - 3), 1.5f); },
               Mix(base, WHITE, 0.45f).WithAlpha(0.8f));
    // The overlap of two circles: the first keeps the highlight inside the rim, the second is
    // centred high and cuts it off along a curve that reaches 0.2 r below the face's centre.
    image.Fill(
        [=](float x, float y)
        {
            return Shapes::Intersect(Shapes::Circle(x, y, c, cy, r - 8),
                                     Shapes::Circle(x, y, c, cy - r * 0.9f, r * 1.1f));
        },
        WHITE.WithAlpha(0.14f));
    return image;
}

// Layers from the back: a dark disc that remains visible as the border, the metal face, a light
// ring, then the star and its darker outline.
SpriteImage Medal(int size, const Color& metal)
{
    SpriteImage image(size, size);
    const float c = static_cast<float>(size) * 0.5f, r = c - 0.5f;
    image.Fill([=](float x, float y) { return Shapes::Circle(x, y, c, c, r); }, Shade(metal, 0.62f));
    image.Fill([=](float x, float y) { return Shapes::Circle(x, y, c, c, r * 0.86f); }, metal);
    image.Fill([=](float x, float y) { return Shapes::Stroke(Shapes::Circle(x, y, c, c, r * 0.74f), 1.5f); },
               Mix(metal, WHITE, 0.5f));
    // An upright star reaches its full radius upwards but only about 0.81 of it downwards.
    // Lowering it by 0.04 r evens this out: it spans roughly 0.46 r above the medal's centre and
    // 0.44 r below.
    image.Fill([=](float x, float y) { return Shapes::Star(x, y, c, c + r * 0.04f, r * 0.5f, 0.45f); },
               Mix(metal, WHITE, 0.55f));
    image.Fill([=](float x, float y)
               { return Shapes::Stroke(Shapes::Star(x, y, c, c + r * 0.04f, r * 0.5f, 0.45f), 1.0f); },
               Shade(metal, 0.7f));
    return image;
}

SpriteImage MedalSlot(int size)
{
    SpriteImage image(size, size);
    const float c = static_cast<float>(size) * 0.5f, r = c - 0.5f;
    image.Fill([=](float x, float y) { return Shapes::Circle(x, y, c, c, r); },
               UILook::MEDAL_EMPTY.WithAlpha(0.55f));
    image.Fill([=](float x, float y) { return Shapes::Stroke(Shapes::Circle(x, y, c, c, r - 4), 3.0f); },
               UILook::MEDAL_EMPTY);
    // Same star position and proportions as in Medal, so an empty slot lines up with a medal of
    // equal size.
    image.Fill([=](float x, float y) { return Shapes::Star(x, y, c, c + r * 0.04f, r * 0.5f, 0.45f); },
               UILook::MEDAL_EMPTY);
    return image;
}

// All measures are fractions of the size, so the proportions hold at any scale.
SpriteImage Lock(int size)
{
    SpriteImage image(size, size);
    const float s = static_cast<float>(size);
    const float cx = s * 0.5f;
    const float bodyTop = s * 0.44f, bodyBottom = s * 0.94f;
    const float shackleR = s * 0.22f, shackleW = s * 0.055f, shackleCy = s * 0.32f;
    image.Fill(
        [=](float x, float y)
        {
            // A half ring above shackleCy and two straight legs below it. At that height both
            // formulas give the same distance, so they join without a step.
            const float arch = y <= shackleCy
                                   ? Shapes::Stroke(Shapes::Circle(x, y, cx, shackleCy, shackleR), shackleW)
                                   : std::abs(std::abs(x - cx) - shackleR) - shackleW;
            // Cuts the legs off 0.05 s below the top of the body. The overlap prevents a gap
            // between shackle and body.
            const float shackle = Shapes::Intersect(arch, y - (bodyTop + s * 0.05f));
            const float body = Shapes::RoundedRect(x, y, cx, (bodyTop + bodyBottom) * 0.5f, s * 0.36f,
                                                   (bodyBottom - bodyTop) * 0.5f, s * 0.09f);
            const float keyhole =
                Shapes::Union(Shapes::Circle(x, y, cx, s * 0.63f, s * 0.065f),
                              Shapes::RoundedRect(x, y, cx, s * 0.72f, s * 0.03f, s * 0.09f, s * 0.03f));
            // The keyhole has to be cut within the distance function: Fill only paints over and
            // could not make covered pixels transparent again.
            return Shapes::Subtract(Shapes::Union(shackle, body), keyhole);
        },
        WHITE);
    return image;
}

SpriteImage Star(int size)
{
    SpriteImage image(size, size);
    const float c = static_cast<float>(size) * 0.5f;
    // Lowered for the same reason as the star in Medal. At size 96 the top tip is at about y = 4.8
    // and the lower tips at about 88.
    image.Fill([=](float x, float y) { return Shapes::Star(x, y, c, c + c * 0.06f, c * 0.96f, 0.45f); },
               WHITE);
    return image;
}

SpriteImage SoftShadow(int size, float margin, float radius, float sigma)
{
    SpriteImage image(size, size);
    // The margin has to be at least the blur's radius, or the fade is cut off at the border. Size
    // 192 with margin 28 puts the square at 28 to 164, and sigma 8 spreads it by 24.
    const float c = static_cast<float>(size) * 0.5f, h = c - margin;
    image.Fill([=](float x, float y) { return Shapes::RoundedRect(x, y, c, c, h, h, radius); },
               Color::Black());
    image.Blur(sigma);
    return image;
}

SpriteImage Circle(int size)
{
    SpriteImage image(size, size);
    const float c = static_cast<float>(size) * 0.5f;
    image.Fill([=](float x, float y) { return Shapes::Circle(x, y, c, c, c - 0.5f); }, WHITE);
    return image;
}

SpriteImage Ring(int size, float width)
{
    SpriteImage image(size, size);
    const float c = static_cast<float>(size) * 0.5f;
    // The centre line sits half a stroke inside the outer edge: size 128 and width 10 give a band
    // from radius 53.5 to 63.5.
    image.Fill([=](float x, float y)
               { return Shapes::Stroke(Shapes::Circle(x, y, c, c, c - 0.5f - width * 0.5f), width * 0.5f); },
               WHITE);
    return image;
}

// White, opaque at the top (or left) fading to clear at the bottom (or right).
SpriteImage Gradient(int w, int h, bool vertical)
{
    SpriteImage image(w, h);
    // A constant distance of -1 means full coverage everywhere, so paint alone decides each pixel.
    image.Fill([](float, float) { return -1.0f; },
               [=](float x, float y)
               {
                   // Sampled at pixel centres, so over 256 pixels alpha runs from about 0.998 to
                   // 0.002 and never quite reaches 1 or 0.
                   const float t = vertical ? y / static_cast<float>(h) : x / static_cast<float>(w);
                   return WHITE.WithAlpha(1.0f - t);
               });
    return image;
}

// Magenta and charcoal squares: what a missing sprite draws as.
SpriteImage Checker(int size, int cell)
{
    SpriteImage image(size, size);
    const Color magenta = ColorFromHex(0xFF2BD6), dark = ColorFromHex(0x23232B);
    image.Fill([](float, float) { return -1.0f; },
               [=](float x, float y)
               {
                   // Integer division gives the square's column and row, and an odd sum picks
                   // magenta. With cell 8 the top-left square is dark and its right neighbour
                   // magenta.
                   const bool odd = ((static_cast<int>(x) / cell) + (static_cast<int>(y) / cell)) % 2 != 0;
                   return odd ? magenta : dark;
               });
    return image;
}

// Unlike Panel it has no smoothed edge: every pixel is fully opaque up to the border.
SpriteImage Solid(int size)
{
    SpriteImage image(size, size);
    image.Fill([](float, float) { return -1.0f; }, WHITE);
    return image;
}
} // namespace

SpriteSheet UIArt::Build()
{
    const int r = static_cast<int>(R);
    const int slice = r + 8; // corner radius plus room for the antialiased edge
    const int lip = 8;
    const int ring = static_cast<int>(UILook::FOCUS_RING_WIDTH),
              offset = static_cast<int>(UILook::FOCUS_RING_OFFSET);
    SpriteSheet sheet;
    sheet.Add("Panel", Panel(96, 96, R, WHITE), {slice, slice, slice, slice});
    sheet.Add("PanelOutline", Outline(96, 96, R, 4, 0), {slice, slice, slice, slice});
    // Borders are given as left, bottom, right, top. The bottom one is larger by the lip, so the
    // lip stays out of the stretched middle.
    sheet.Add("Button", Button(96, 96 + lip, R, lip, false), {slice, slice + lip, slice, slice});
    sheet.Add("ButtonPressed", Button(96, 96 + lip, R, lip, true), {slice, slice + lip, slice, slice});
    // The radius is half the height, so the top and bottom borders use up all 64 rows and only the
    // middle 64 columns are left to stretch.
    sheet.Add("Pill", Panel(128, 64, 32, WHITE), {32, 32, 32, 32});
    // Without a border argument all four are 0, which marks the sprite as not sliced.
    sheet.Add("RoundButton", RoundButton(128, lip, false));
    sheet.Add("RoundButtonPressed", RoundButton(128, lip, true));
    sheet.Add("RedButton", ControlButton(192, 12, true, false));
    sheet.Add("RedButtonPressed", ControlButton(192, 12, true, true));
    sheet.Add("BlueButton", ControlButton(192, 12, false, false));
    sheet.Add("BlueButtonPressed", ControlButton(192, 12, false, true));
    sheet.Add("MedalBronze", Medal(128, UILook::BRONZE));
    sheet.Add("MedalSilver", Medal(128, UILook::SILVER));
    sheet.Add("MedalGold", Medal(128, UILook::GOLD));
    sheet.Add("MedalEmpty", MedalSlot(128));
    sheet.Add("Lock", Lock(96));
    sheet.Add("Star", Star(96));
    // Blur reaches 3 sigma: the slice starts that far past the rounded corners.
    sheet.Add("Shadow", SoftShadow(192, 28, R, 8), {80, 80, 80, 80});
    sheet.Add("Circle", Circle(128));
    sheet.Add("Ring", Ring(128, 10));
    sheet.Add("GradientVertical", Gradient(8, 256, true));
    sheet.Add("GradientHorizontal", Gradient(256, 8, false));
    sheet.Add("Missing", Checker(64, 8));
    // Drawn around a focused widget, `offset` pixels out from its edge.
    const int focusSize = 96 + 2 * (offset + ring);
    // The sprite is larger than a 96 pixel panel by offset + ring on each side, so its borders
    // grow by the same amount. Adding that sum to the radius too keeps the ring's corners
    // concentric with the widget's.
    const int focusSlice = slice + offset + ring;
    sheet.Add(
        "FocusRing",
        Outline(focusSize, focusSize, R + static_cast<float>(offset + ring), static_cast<float>(ring), 0),
        {focusSlice, focusSlice, focusSlice, focusSlice});
    sheet.Add("White", Solid(8));
    ARScanHintArt::AddTo(sheet);
    // Has to follow the last Add, because it places and copies only the sprites present when it
    // runs.
    sheet.Pack(ATLAS_WIDTH);
    return sheet;
}

} // namespace tw::uiart
