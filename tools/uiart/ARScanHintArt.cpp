#include "ARScanHintArt.h"

#include "Shapes.h"
#include "platform/ui/style/UILook.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace tw::uiart
{

namespace
{
constexpr float TAU = 6.28318531f;

struct Point
{
    float x, y;
};

// Signed distance to a convex polygon given clockwise on screen (x right, y down): the largest
// distance past any of its edges. Exact on the edges, which is where coverage is decided.
template <std::size_t N> float ConvexPolygon(float x, float y, const std::array<Point, N>& p)
{
    float d = -1e9f;
    for (std::size_t i = 0; i < N; ++i)
    {
        const Point a = p[i], b = p[(i + 1) % N];
        const float ex = b.x - a.x, ey = b.y - a.y;
        const float len = Shapes::Length(ex, ey);
        d = std::max(d, ((x - a.x) * ey - (y - a.y) * ex) / len);
    }
    return d;
}

// The floor in perspective: far edge narrow and high, near edge wide and low.
constexpr float FAR_Y = 78, NEAR_Y = 122, FAR_HALF = 52, NEAR_HALF = 76, MID_X = 80;
constexpr std::array<Point, 4> FLOOR{{{MID_X - FAR_HALF, FAR_Y},
                                      {MID_X + FAR_HALF, FAR_Y},
                                      {MID_X + NEAR_HALF, NEAR_Y},
                                      {MID_X - NEAR_HALF, NEAR_Y}}};

// A point of the floor from (u across, v from far to near), both 0..1.
Point OnFloor(float u, float v)
{
    const float y = FAR_Y + (NEAR_Y - FAR_Y) * v;
    const float half = FAR_HALF + (NEAR_HALF - FAR_HALF) * v;
    return {MID_X + (u * 2 - 1) * half, y};
}

// Where the phone is at time t (0..1 of the loop): a sine sweep right, left and home.
float SweepX(float t)
{
    return MID_X + 54 * std::sin(TAU * t);
}

// The part of the floor's width (as screen x) the phone has passed over since the loop began.
void Swept(float t, float& left, float& right)
{
    left = right = MID_X;
    for (int i = 0; i <= 64; ++i)
    {
        const float x = SweepX(t * static_cast<float>(i) / 64.0f);
        left = std::min(left, x);
        right = std::max(right, x);
    }
}
} // namespace

std::string ARScanHintArt::FrameName(int index)
{
    char name[16];
    std::snprintf(name, sizeof name, "ARScan%02d", index);
    return name;
}

SpriteImage ARScanHintArt::Frame(int index)
{
    SpriteImage image(WIDTH, HEIGHT);
    const float t = static_cast<float>(index) / static_cast<float>(FRAMES);
    float left = 0, right = 0;
    Swept(t, left, right);
    const bool found = right - left > 104; // the whole floor has been seen
    const Color lineColour = found ? UILook::ACCENT : UILook::TEXT_MUTED;

    // The floor: a faint fill, a grid of tiles, an outline that turns to the accent once found.
    image.Fill([](float x, float y) { return ConvexPolygon(x, y, FLOOR); },
               (found ? UILook::ACCENT : UILook::TEXT_MUTED).WithAlpha(found ? 0.28f : 0.14f));
    for (int i = 1; i < 4; ++i)
    {
        const float u = static_cast<float>(i) / 4.0f;
        const Point a = OnFloor(u, 0), b = OnFloor(u, 1);
        image.Fill(
            [=](float x, float y)
            {
                const float ex = b.x - a.x, ey = b.y - a.y;
                const float line = std::abs((x - a.x) * ey - (y - a.y) * ex) / Shapes::Length(ex, ey) - 0.6f;
                return Shapes::Intersect(line, ConvexPolygon(x, y, FLOOR));
            },
            lineColour.WithAlpha(0.35f));
        const float v = static_cast<float>(i) / 4.0f;
        const float y0 = OnFloor(0, v * v).y; // rows close up towards the far edge
        image.Fill([=](float x, float y)
                   { return Shapes::Intersect(std::abs(y - y0) - 0.6f, ConvexPolygon(x, y, FLOOR)); },
                   lineColour.WithAlpha(0.35f));
    }
    image.Fill([](float x, float y) { return Shapes::Stroke(ConvexPolygon(x, y, FLOOR), 1.2f); },
               lineColour.WithAlpha(found ? 1.0f : 0.7f));

    // Feature points where the phone has passed; the newest ones a little larger.
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 6; ++column)
        {
            // A scattered pattern rather than a grid: real points fall where the floor has texture.
            const float u = (static_cast<float>(column) + 0.5f +
                             0.3f * std::sin(static_cast<float>(row * 7 + column * 3))) /
                            6.0f;
            const float v =
                (static_cast<float>(row) + 0.5f + 0.25f * std::cos(static_cast<float>(row * 5 + column))) /
                4.0f;
            const Point p = OnFloor(std::clamp(u, 0.04f, 0.96f), std::clamp(v, 0.08f, 0.92f));
            if (index == 0 || p.x < left - 14 || p.x > right + 14)
            {
                continue;
            }
            const float fresh = std::abs(p.x - SweepX(t)) < 10 ? 1.0f : 0.0f;
            const float r = (1.4f + 1.2f * (p.y - FAR_Y) / (NEAR_Y - FAR_Y)) * (1.0f + 0.5f * fresh);
            image.Fill([=](float x, float y) { return Shapes::Circle(x, y, p.x, p.y, r); }, UILook::ACCENT);
        }
    }

    // The phone, held above the floor and leaning into its sweep, with a beam to the floor.
    const float px = SweepX(t);
    const float lean = -0.22f * std::cos(TAU * t); // radians, into the direction of travel
    const float py = 40 + 3 * std::sin(TAU * t * 2);
    const float c = std::cos(lean), s = std::sin(lean);
    auto local = [=](float x, float y, float& lx, float& ly)
    {
        lx = (x - px) * c + (y - py) * s;
        ly = -(x - px) * s + (y - py) * c;
    };
    const Point beamTop{px + 12 * s, py + 22 * c};
    const Point spot = OnFloor((px - MID_X) / (2 * NEAR_HALF) + 0.5f, 0.55f);
    image.Fill(
        [=](float x, float y)
        {
            const std::array<Point, 3> beam{
                {{beamTop.x - 6, beamTop.y}, {beamTop.x + 6, beamTop.y}, {spot.x, spot.y}}};
            return Shapes::Union(ConvexPolygon(x, y, beam),
                                 Shapes::Length((x - spot.x) / 14.0f, (y - spot.y) / 5.0f) * 5.0f - 5.0f);
        },
        UILook::ACCENT.WithAlpha(0.22f));
    image.Fill(
        [=](float x, float y)
        {
            float lx = 0, ly = 0;
            local(x, y, lx, ly);
            return Shapes::RoundedRect(lx, ly, 0, 0, 15, 25, 5);
        },
        UILook::SHADOW.WithAlpha(0.35f));
    image.Fill(
        [=](float x, float y)
        {
            float lx = 0, ly = 0;
            local(x, y, lx, ly);
            return Shapes::RoundedRect(lx, ly, 0, -1, 14, 24, 5);
        },
        UILook::TEXT);
    image.Fill(
        [=](float x, float y)
        {
            float lx = 0, ly = 0;
            local(x, y, lx, ly);
            return Shapes::RoundedRect(lx, ly, 0, -2, 11, 19, 2.5f);
        },
        UILook::PANEL);
    // On its screen, the floor it films and a reticle.
    image.Fill(
        [=](float x, float y)
        {
            float lx = 0, ly = 0;
            local(x, y, lx, ly);
            const std::array<Point, 4> mini{{{-6, 2}, {6, 2}, {10, 13}, {-10, 13}}};
            return Shapes::Intersect(ConvexPolygon(lx, ly, mini),
                                     Shapes::RoundedRect(lx, ly, 0, -2, 11, 19, 2.5f));
        },
        lineColour.WithAlpha(0.6f));
    image.Fill(
        [=](float x, float y)
        {
            float lx = 0, ly = 0;
            local(x, y, lx, ly);
            return Shapes::Stroke(Shapes::Circle(lx, ly, 0, -6, 4.5f), 0.9f);
        },
        found ? UILook::ACCENT : UILook::TEXT);
    return image;
}

void ARScanHintArt::AddTo(SpriteSheet& sheet)
{
    for (int i = 0; i < FRAMES; ++i)
    {
        sheet.Add(FrameName(i), Frame(i));
    }
}

} // namespace tw::uiart
