#include "platform/device/Screen.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tw
{

int Screen::s_width = Screen::DEFAULT_WIDTH;
int Screen::s_height = Screen::DEFAULT_HEIGHT;
std::optional<Rect> Screen::s_safeAreaOverride;

void Screen::SetSize(int width, int height)
{
    if (width < 1 || height < 1)
    {
        return;
    }
    s_width = width;
    s_height = height;
}

Rect Screen::SafeArea()
{
    const Rect whole(0.0f, 0.0f, static_cast<float>(s_width), static_cast<float>(s_height));
    if (!s_safeAreaOverride)
    {
        return whole;
    }
    const Rect& o = *s_safeAreaOverride;
    const float xMin = std::max(o.XMin(), whole.XMin());
    const float yMin = std::max(o.YMin(), whole.YMin());
    const float xMax = std::min(o.XMax(), whole.XMax());
    const float yMax = std::min(o.YMax(), whole.YMax());
    if (xMax <= xMin || yMax <= yMin)
    {
        return whole;
    }
    return Rect::MinMax(xMin, yMin, xMax, yMax);
}

namespace
{
std::string_view Trim(std::string_view s)
{
    const auto space = [](char c)
    {
        return c == ' ' || c == '\t';
    };
    while (!s.empty() && space(s.front()))
    {
        s.remove_prefix(1);
    }
    while (!s.empty() && space(s.back()))
    {
        s.remove_suffix(1);
    }
    return s;
}

bool ParseNumber(std::string_view s, float& out)
{
    s = Trim(s);
    if (s.empty())
    {
        return false;
    }
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}
} // namespace

bool Screen::ParseSafeArea(std::string_view text, Rect& out)
{
    float v[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i)
    {
        const size_t comma = text.find(',', start);
        const bool last = i == 3;
        if (last != (comma == std::string_view::npos))
        {
            return false; // too few or too many fields
        }
        const std::string_view field = text.substr(start, last ? std::string_view::npos : comma - start);
        if (!ParseNumber(field, v[i]) || v[i] > MAX_COORDINATE)
        {
            return false;
        }
        start = comma + 1;
    }
    if (v[0] < 0.0f || v[1] < 0.0f || v[2] <= 0.0f || v[3] <= 0.0f)
    {
        return false;
    }
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

void Screen::Reset()
{
    s_width = DEFAULT_WIDTH;
    s_height = DEFAULT_HEIGHT;
    s_safeAreaOverride.reset();
}

} // namespace tw
