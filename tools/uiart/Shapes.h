#pragma once

#include <algorithm>
#include <cmath>

namespace tw::uiart
{

// Signed distances in pixels (negative inside) of the shapes the UI art is made of. Image
// coordinates: x right, y down.
struct Shapes
{
    static float Length(float x, float y) { return std::sqrt(x * x + y * y); }

    static float Circle(float x, float y, float cx, float cy, float r) { return Length(x - cx, y - cy) - r; }

    // A rectangle centred on (cx, cy) with half sizes hw, hh and corners of radius r.
    static float RoundedRect(float x, float y, float cx, float cy, float hw, float hh, float r)
    {
        const float qx = std::abs(x - cx) - (hw - r), qy = std::abs(y - cy) - (hh - r);
        return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
    }

    // The band of half width hw around a shape's edge.
    static float Stroke(float d, float hw) { return std::abs(d) - hw; }

    static float Union(float a, float b) { return std::min(a, b); }
    static float Intersect(float a, float b) { return std::max(a, b); }
    static float Subtract(float a, float b) { return std::max(a, -b); }

    // A five-pointed star, point up, outer radius r, inner radius r * inner (after Inigo Quilez's
    // exact star distance).
    static float Star(float x, float y, float cx, float cy, float r, float inner)
    {
        const float k1x = 0.809016994f, k1y = -0.587785252f;
        const float k2x = -k1x, k2y = k1y;
        float px = std::abs(x - cx), py = cy - y; // y up
        float d = std::max(k1x * px + k1y * py, 0.0f);
        px -= 2 * d * k1x;
        py -= 2 * d * k1y;
        d = std::max(k2x * px + k2y * py, 0.0f);
        px -= 2 * d * k2x;
        py -= 2 * d * k2y;
        px = std::abs(px);
        py -= r;
        const float bax = inner * -k1y, bay = inner * k1x - 1.0f;
        const float h = std::clamp((px * bax + py * bay) / (bax * bax + bay * bay), 0.0f, r);
        const float side = py * bax - px * bay;
        return Length(px - bax * h, py - bay * h) * (side > 0 ? 1.0f : -1.0f);
    }

    // Diagonal bands (down-left to up-right), `period` pixels apart, each half a period wide.
    static float Stripes(float x, float y, float period)
    {
        const float u = (x + y) * 0.70710678f;
        const float m = u - period * std::floor(u / period);
        return std::abs(m - period * 0.5f) - period * 0.25f;
    }

    // A square grid of dots of radius r, `cell` pixels apart, centred on (ox, oy).
    static float Dots(float x, float y, float cell, float r, float ox, float oy)
    {
        const float mx = x - ox - cell * std::floor((x - ox) / cell + 0.5f);
        const float my = y - oy - cell * std::floor((y - oy) / cell + 0.5f);
        return Length(mx, my) - r;
    }
};

} // namespace tw::uiart
