// Text engine measurements: signed-distance-field atlas against per-size coverage atlases, and
// the cost of relaying a text every frame.
//
//   text_sdf_cjk_sentence_ms          rasterising the glyphs of a CJK sentence once as distance
//                                     fields (what the engine does; one field serves every size)
//   text_bsdf_cjk_sentence_ms         ... made from a coverage bitmap at the same size instead of from
//                                     the outline (FreeType's "bsdf" renderer)
//   text_edt_cjk_sentence_ms          ... made by our distance transform of the coverage bitmap
//                                     (DistanceField)
//   text_edt2x_cjk_sentence_ms        ... from a bitmap rendered twice as large, each field texel
//                                     averaging four (what the atlas does)
//   text_bitmap_cjk_sentence_ms       rasterising the same glyphs as coverage bitmaps at one size
//   text_bitmap_cjk_six_sizes_ms      ... at the six sizes of the type scale (what per-size atlases
//                                     pay for the same text shown at those sizes)
//   text_sdf_atlas_texels_k           atlas area (thousands of texels) of the glyphs of a line in
//                                     each of the eleven languages, as fields
//   text_bitmap_atlas_texels_k        ... as bitmaps at the six sizes
//   text_sdf_error_pct_<size>         mean coverage error of field-drawn glyphs against FreeType's own
//                                     coverage at that size (percent over the glyphs' ink boxes;
//                                     Latin and CJK glyphs); per-size atlases are exact at the sizes
//                                     they hold:
//   text_bsdf_error_pct_<size>        ... for fields made from a coverage bitmap
//   text_edt_error_pct_<size>         ... for fields made by our distance transform
//   text_edt2x_error_pct_<size>       ... and by it from the twice-as-large bitmap
//   text_bitmap48_error_pct_<size>    ... the error of the 48-pixel bitmap scaled to that size (what
//                                     a per-size atlas shows between the sizes it holds)
//   text_layout_us_clock              microseconds per Layout of a changing clock text, auto-sized
//   text_layout_allocations           heap allocations per such Layout (goal 0)

#include "platform/ui/text/DistanceField.h"
#include "platform/ui/text/FontFile.h"
#include "platform/ui/text/GlyphAtlas.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/text/TextShaper.h"
#include "support/AllocationCounter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ft2build.h>
#include <set>
#include <vector>
#include FT_FREETYPE_H
#include FT_MODULE_H

using namespace tw;

namespace
{

constexpr int SIZES[] = {18, 22, 26, 36, 48, 70};

struct Raster
{
    float left = 0, top = 0; // pixels from the pen, y up
    int width = 0, height = 0;
    std::vector<float> values; // 0..1, rows from the top
};

// fromBitmap: the field is made from the glyph's coverage bitmap (FreeType's "bsdf" renderer)
// instead of from its outline ("sdf").
Raster Render(FT_Face face, std::uint32_t glyph, int size, FT_Render_Mode mode, bool fromBitmap = false)
{
    Raster r;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        (fromBitmap && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) ||
        FT_Render_Glyph(face->glyph, mode) != 0)
    {
        return r;
    }
    const FT_Bitmap& b = face->glyph->bitmap;
    r.left = static_cast<float>(face->glyph->bitmap_left);
    r.top = static_cast<float>(face->glyph->bitmap_top);
    r.width = static_cast<int>(b.width);
    r.height = static_cast<int>(b.rows);
    r.values.resize(static_cast<std::size_t>(r.width) * r.height);
    for (int y = 0; y < r.height; ++y)
    {
        for (int x = 0; x < r.width; ++x)
        {
            r.values[static_cast<std::size_t>(y) * r.width + x] = b.buffer[y * b.pitch + x] / 255.0f;
        }
    }
    return r;
}

// A field made by our own distance transform from the coverage bitmap, rendered `supersample`
// times larger (what the atlas does).
Raster RenderTransformed(FT_Face face, std::uint32_t glyph, int size, int supersample)
{
    static DistanceField s_field;
    static std::vector<std::uint8_t> s_out;
    Raster r;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size * supersample));
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
    {
        return r;
    }
    const FT_Bitmap& b = face->glyph->bitmap;
    const int spread = GlyphAtlas::SPREAD;
    s_field.Build(b.buffer, static_cast<int>(b.width), static_cast<int>(b.rows), b.pitch, spread, s_out,
                  supersample);
    // Field texel 0 starts `spread` texels left of and above the bitmap.
    r.left = static_cast<float>(face->glyph->bitmap_left) / static_cast<float>(supersample) -
             static_cast<float>(spread);
    r.top = static_cast<float>(face->glyph->bitmap_top) / static_cast<float>(supersample) +
            static_cast<float>(spread);
    r.width = s_field.Width();
    r.height = s_field.Height();
    r.values.resize(s_out.size());
    std::transform(s_out.begin(), s_out.end(), r.values.begin(), [](std::uint8_t v) { return v / 255.0f; });
    return r;
}

float Bilinear(const Raster& r, float x, float y) // texel centres at +0.5
{
    x -= 0.5f;
    y -= 0.5f;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    const auto at = [&](int xi, int yi)
    {
        if (xi < 0 || yi < 0 || xi >= r.width || yi >= r.height)
        {
            return 0.0f;
        }
        return r.values[static_cast<std::size_t>(yi) * r.width + xi];
    };
    return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
           (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
}

// Mean |coverage - reference| over the reference's box, drawing `source` (rasterised at
// `sourceSize`) at `size`; a distance field turns into coverage with a one-pixel ramp.
double Error(const Raster& reference, const Raster& source, int sourceSize, int size, bool field)
{
    const float scale = static_cast<float>(sourceSize) / static_cast<float>(size);
    const float ramp = scale / (2.0f * GlyphAtlas::SPREAD); // field change over one screen pixel
    double sum = 0;
    for (int y = 0; y < reference.height; ++y)
    {
        for (int x = 0; x < reference.width; ++x)
        {
            const float px = reference.left + static_cast<float>(x) + 0.5f; // y up
            const float py = reference.top - static_cast<float>(y) - 0.5f;
            const float sx = px * scale - source.left;
            const float sy = source.top - py * scale;
            float c = Bilinear(source, sx, sy);
            if (field)
            {
                c = std::clamp((c - 0.5f) / ramp + 0.5f, 0.0f, 1.0f);
            }
            sum += std::abs(c - reference.values[static_cast<std::size_t>(y) * reference.width + x]);
        }
    }
    return reference.values.empty() ? 0 : sum / static_cast<double>(reference.values.size());
}

std::vector<std::uint32_t> Glyphs(const FontFile& file, const char* utf8)
{
    TextShaper shaper;
    const FontFile* files[] = {&file};
    const int slots[] = {0};
    shaper.Shape(utf8, {files, slots, 1});
    std::vector<std::uint32_t> out;
    for (const ShapedGlyph& g : shaper.Glyphs())
    {
        out.push_back(g.glyph);
    }
    return out;
}

template <typename F> double Milliseconds(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The machine is shared: the best of five runs.
template <typename F> double BestOfFive(F&& f)
{
    double best = 1e9;
    for (int round = 0; round < 5; ++round)
    {
        best = std::min(best, Milliseconds(f));
    }
    return best;
}

} // namespace

int main()
{
    const TextEngine::FontFiles paths = TextEngine::FontFiles::Defaults();
    const auto latin = FontFile::Open(paths.display);
    const auto cjk = FontFile::Open(paths.cjk);
    if (!latin || !cjk)
    {
        std::fprintf(stderr, "bench_text: the fonts of scripts/deps.sh are not installed\n");
        return 1;
    }
    FT_Int spread = GlyphAtlas::SPREAD;
    FT_Property_Set(cjk->FtFace()->glyph->library, "sdf", "spread", &spread);
    FT_Property_Set(cjk->FtFace()->glyph->library, "bsdf", "spread", &spread);

    const std::vector<std::uint32_t> sentence = Glyphs(*cjk, "关卡完成！点击继续下一个谜题。");
    const auto renderSentence = [&](int size, FT_Render_Mode mode, bool fromBitmap)
    {
        for (const std::uint32_t g : sentence)
        {
            Render(cjk->FtFace(), g, size, mode, fromBitmap);
        }
    };
    const auto renderSixSizes = [&]
    {
        for (const int size : SIZES)
        {
            renderSentence(size, FT_RENDER_MODE_NORMAL, false);
        }
    };
    const double sdfMs =
        BestOfFive([&] { renderSentence(GlyphAtlas::BASE_SIZE, FT_RENDER_MODE_SDF, false); });
    const double bsdfMs =
        BestOfFive([&] { renderSentence(GlyphAtlas::BASE_SIZE, FT_RENDER_MODE_SDF, true); });
    const double bitmapMs =
        BestOfFive([&] { renderSentence(GlyphAtlas::BASE_SIZE, FT_RENDER_MODE_NORMAL, false); });
    const double sixMs = BestOfFive(renderSixSizes);
    const auto transformSentence = [&](int supersample)
    {
        for (const std::uint32_t g : sentence)
        {
            RenderTransformed(cjk->FtFace(), g, GlyphAtlas::BASE_SIZE, supersample);
        }
    };
    const double edtMs = BestOfFive([&] { transformSentence(1); });
    const double edt2Ms = BestOfFive([&] { transformSentence(2); });
    std::printf("text_sdf_cjk_sentence_ms %.2f\n", sdfMs);
    std::printf("text_bsdf_cjk_sentence_ms %.2f\n", bsdfMs);
    std::printf("text_edt_cjk_sentence_ms %.2f\n", edtMs);
    std::printf("text_edt2x_cjk_sentence_ms %.2f\n", edt2Ms);
    std::printf("text_bitmap_cjk_sentence_ms %.2f\n", bitmapMs);
    std::printf("text_bitmap_cjk_six_sizes_ms %.2f\n", sixMs);

    // Atlas area for one line of each language (unique glyphs per font; one texel of packing).
    const char* latinLines =
        "Level complete! Tap to play the next puzzle. Größe ändern: Übung macht den Meister – weiß. "
        "Livello completato! Perché è così difficile? ¡Nivel completado! ¿Jugamos otra vez? "
        "Nível concluído! Não há ações. Niveau terminé ! Où est l’œuf ? « Déjà » — ça. "
        "Уровень пройден! Нажмите, чтобы продолжить.";
    const char* cjkLines = "关卡完成！点击继续下一个谜题。關卡完成！點擊繼續下一個謎題。"
                           "レベルクリア！次のパズルへ進みましょう。레벨 완료! 다음 퍼즐로 넘어가세요.";
    double sdfTexels = 0, bitmapTexels = 0;
    for (const auto& [file, text] : {std::pair{latin.get(), latinLines}, std::pair{cjk.get(), cjkLines}})
    {
        const std::vector<std::uint32_t> all = Glyphs(*file, text);
        for (const std::uint32_t g : std::set<std::uint32_t>(all.begin(), all.end()))
        {
            const Raster field = Render(file->FtFace(), g, GlyphAtlas::BASE_SIZE, FT_RENDER_MODE_SDF);
            sdfTexels += static_cast<double>(field.width + 1) * (field.height + 1);
            for (const int size : SIZES)
            {
                const Raster bitmap = Render(file->FtFace(), g, size, FT_RENDER_MODE_NORMAL);
                bitmapTexels +=
                    bitmap.width > 0 ? static_cast<double>(bitmap.width + 1) * (bitmap.height + 1) : 0;
            }
        }
    }
    std::printf("text_sdf_atlas_texels_k %.0f\n", sdfTexels / 1000);
    std::printf("text_bitmap_atlas_texels_k %.0f\n", bitmapTexels / 1000);

    // Quality at small and large sizes.
    const std::vector<std::uint32_t> latinSample = Glyphs(*latin, "aegRS&@");
    const std::vector<std::uint32_t> cjkSample = Glyphs(*cjk, "谜題進");
    for (const int size : {12, 18, 36, 100, 200})
    {
        double sdfError = 0, bsdfError = 0, edtError = 0, edt2Error = 0, bitmapError = 0;
        int count = 0;
        for (const auto& [file, sample] :
             {std::pair{latin.get(), &latinSample}, std::pair{cjk.get(), &cjkSample}})
        {
            for (const std::uint32_t g : *sample)
            {
                const Raster reference = Render(file->FtFace(), g, size, FT_RENDER_MODE_NORMAL);
                const Raster field = Render(file->FtFace(), g, GlyphAtlas::BASE_SIZE, FT_RENDER_MODE_SDF);
                const Raster fromBitmap =
                    Render(file->FtFace(), g, GlyphAtlas::BASE_SIZE, FT_RENDER_MODE_SDF, true);
                const Raster transformed = RenderTransformed(file->FtFace(), g, GlyphAtlas::BASE_SIZE, 1);
                const Raster transformed2 = RenderTransformed(file->FtFace(), g, GlyphAtlas::BASE_SIZE, 2);
                edt2Error += Error(reference, transformed2, GlyphAtlas::BASE_SIZE, size, true);
                const Raster bitmap = Render(file->FtFace(), g, 48, FT_RENDER_MODE_NORMAL);
                edtError += Error(reference, transformed, GlyphAtlas::BASE_SIZE, size, true);
                sdfError += Error(reference, field, GlyphAtlas::BASE_SIZE, size, true);
                bsdfError += Error(reference, fromBitmap, GlyphAtlas::BASE_SIZE, size, true);
                bitmapError += Error(reference, bitmap, 48, size, false);
                ++count;
            }
        }
        std::printf("text_sdf_error_pct_%d %.2f\n", size, 100 * sdfError / count);
        std::printf("text_bsdf_error_pct_%d %.2f\n", size, 100 * bsdfError / count);
        std::printf("text_edt_error_pct_%d %.2f\n", size, 100 * edtError / count);
        std::printf("text_edt2x_error_pct_%d %.2f\n", size, 100 * edt2Error / count);
        std::printf("text_bitmap48_error_pct_%d %.2f\n", size, 100 * bitmapError / count);
    }

    // Relaying a running clock.
    TextEngine& engine = TextEngine::Instance();
    TextSettings s;
    s.face = TextFace::Display;
    s.autoSize = true;
    s.minSize = 10;
    s.maxSize = 72;
    s.horizontal = TextHorizontalAlignment::Center;
    TextLayoutResult r;
    engine.Layout("0123456789:.", s, 300, 80, 1, r);
    char clock[] = "00:00.00";
    constexpr int FRAMES = 20000;
    const std::uint64_t before = bench::AllocationCount();
    const double ms = Milliseconds(
        [&]
        {
            for (int frame = 0; frame < FRAMES; ++frame)
            {
                clock[4] = static_cast<char>('0' + frame / 100 % 10);
                clock[6] = static_cast<char>('0' + frame / 10 % 10);
                clock[7] = static_cast<char>('0' + frame % 10);
                engine.Layout(clock, s, 300, 80, 1, r);
            }
        });
    std::printf("text_layout_us_clock %.2f\n", 1000 * ms / FRAMES);
    std::printf("text_layout_allocations %.3f\n",
                static_cast<double>(bench::AllocationCount() - before) / FRAMES);
    return 0;
}
