// UI text comes from term tables and player-named things: laying out any bytes, with any settings,
// neither crashes nor reads out of bounds, and every quad lies on finite coordinates.
#include "platform/core/Log.h"
#include "platform/ui/text/TextEngine.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tw::Log::SetLevel(tw::LogLevel::NumLevels);
    // The first bytes choose the settings and the box; the rest is the text.
    constexpr std::size_t HEADER = 12;
    std::uint8_t header[HEADER] = {};
    if (size > 0)
    {
        std::memcpy(header, data, size < HEADER ? size : HEADER);
    }
    tw::TextSettings s;
    s.face = static_cast<tw::TextFace>(header[0] % static_cast<int>(tw::TextFace::NumFaces));
    s.fontSize = static_cast<float>(header[1]) - 8.0f;
    s.autoSize = (header[2] & 1) != 0;
    s.wrap = (header[2] & 2) != 0;
    s.minSize = static_cast<float>(header[3]) - 8.0f;
    s.maxSize = static_cast<float>(header[4]) * 2.0f;
    s.horizontal = static_cast<tw::TextHorizontalAlignment>(header[5] % 3);
    s.vertical = static_cast<tw::TextVerticalAlignment>(header[6] % 3);
    s.lineSpacing = static_cast<float>(header[7]) / 64.0f;
    const float boxWidth = static_cast<float>(header[8] | (header[9] << 8)) - 100.0f;
    const float boxHeight = static_cast<float>(header[10] | (header[11] << 8)) - 100.0f;
    const std::string_view text =
        size > HEADER ? std::string_view(reinterpret_cast<const char*>(data) + HEADER, size - HEADER)
                      : std::string_view();
    static tw::TextEngine s_engine(tw::TextEngine::FontFiles::Defaults(), 512);
    tw::TextLayoutResult result;
    s_engine.Layout(text, s, boxWidth, boxHeight, 1.5f, result);
    for (const tw::TextGlyphQuad& q : result.quads)
    {
        if (!std::isfinite(q.x0) || !std::isfinite(q.y1) || q.u0 < 0 || q.v1 > 1)
        {
            std::abort();
        }
    }
    return 0;
}
