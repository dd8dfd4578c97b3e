/*
 * Tests the text engine and the parts beneath it: UTF-8 decoding, shaping, line breaking, distance
 * fields and the glyph atlas. Most tests pass a string and settings to Layout() and check the
 * result's quads, preferred size, line count or missing glyphs; spaces draw no quad, so quad
 * counts are counts of visible glyphs. A box width of 0 means no limit, and the last number before
 * the result is the pixel scale used for snapping baselines. Tests of logging, missing fonts or
 * atlas counters build their own engine, since the shared one carries its glyphs from test to
 * test. The expected values depend on the installed default fonts.
 */
#include "platform/ui/text/DistanceField.h"
#include "platform/ui/text/FontFile.h"
#include "platform/ui/text/IconNames.h"
#include "platform/ui/text/TextCharClass.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/text/TextLineBreaker.h"
#include "platform/ui/text/TextShaper.h"
#include "platform/ui/text/Utf8.h"
#include "support/AllocationCounter.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <hb.h>
#include <limits>
#include <string>

namespace tw
{
namespace
{

// Fields other than face and size keep their defaults, among them left and top alignment and a
// fixed font size; tests change the returned copy as needed.
TextSettings Settings(TextFace face, float size)
{
    TextSettings s;
    s.face = face;
    s.fontSize = size;
    return s;
}

// One engine for the tests that use the real font stacks (opening fonts is the slow part).
TextEngine& Engine()
{
    // Built on first use and kept until the program ends, so glyphs rasterised by one test are
    // already cached for the next. Tests using it must not rely on the atlas being empty.
    static TextEngine s_engine{TextEngine::FontFiles::Defaults()};
    return s_engine;
}

// Measures text on its own, with no box to wrap it or to limit its size. The result includes
// kerning and ligatures, so the width of a string can differ from the sum of its letters' widths.
float Width(std::string_view text, TextFace face, float size = 48)
{
    TextLayoutResult r;
    Engine().Layout(text, Settings(face, size), 0, 0, 0, r);
    return r.preferredWidth;
}

TEST(TextShaping, KerningTightensPairsTheFontKerns)
{
    for (const TextFace face : {TextFace::Display, TextFace::Body})
    {
        // The margin of one unit, about 2% of the 48-unit font size, keeps a mere rounding
        // difference from passing as kerning.
        EXPECT_LT(Width("AV", face), Width("A", face) + Width("V", face) - 1.0f)
            << "the font's kerning pulls V under A's arm (face " << static_cast<int>(face) << ")";
        EXPECT_LT(Width("To", face), Width("T", face) + Width("o", face) - 1.0f);
    }
}

TEST(TextShaping, LigaturesJoinWhereTheFontHasThem)
{
    TextLayoutResult r;
    Engine().Layout("fi", Settings(TextFace::Display, 48), 0, 0, 0, r);
    EXPECT_EQ(r.quads.size(), 1u) << "Comfortaa draws f and i as one ligature glyph";
    // The space keeps the letters apart, so no ligature forms, and it adds no quad of its own.
    Engine().Layout("f i", Settings(TextFace::Display, 48), 0, 0, 0, r);
    EXPECT_EQ(r.quads.size(), 2u);
    Engine().Layout("pause", Settings(TextFace::Icon, 48), 0, 0, 0, r);
    EXPECT_EQ(r.quads.size(), 1u) << "an icon's name becomes the icon through the icon font's ligatures";
    EXPECT_EQ(r.missingGlyphs, 0);
}

// Ties three sources together for each icon: the name table's codepoint, the glyph the font maps
// that codepoint to, and the glyph that shaping the name yields. If a font update changed one of
// them, icons looked up by name and by codepoint would no longer agree.
TEST(TextShaping, EveryIconNameIsTheGlyphOfItsCodepoint)
{
    const auto icons = FontFile::Open(TextEngine::FontFiles::Defaults().icons);
    ASSERT_NE(icons, nullptr) << "fonts-material-design-icons-iconfont is installed by scripts/deps.sh";
    TextShaper shaper;
    // The font list holds the icon font alone, so no other font of a stack can supply the glyph.
    // Files and slots are parallel arrays, with the count passed beside them.
    const FontFile* files[] = {icons.get()};
    const int slots[] = {0};
    for (const IconNames::Entry& entry : IconNames::All())
    {
        EXPECT_EQ(TextEngine::IconCodepoint(entry.name), entry.codepoint) << entry.name;
        std::uint32_t byCodepoint = 0;
        ASSERT_TRUE(icons->Glyph(entry.codepoint, byCodepoint)) << entry.name << " is in the font";
        shaper.Shape(entry.name, {files, slots, 1});
        // An assertion rather than an expectation, because the next line reads the first glyph.
        ASSERT_EQ(shaper.Glyphs().size(), 1u) << entry.name << " is one of the font's ligatures";
        EXPECT_EQ(shaper.Glyphs()[0].glyph, byCodepoint) << entry.name << " names the codepoint in the table";
    }
    // Zero is the answer for an unknown name, so callers can test the result before using it.
    EXPECT_EQ(TextEngine::IconCodepoint("no_such_icon"), 0u);
}

// Where each line of a laid-out text starts (the left edge of its first quad), one per line.
struct Case
{
    const char* rule;
    const char* text;
    // Zero leaves the line unlimited, so even with wrapping on, only newlines break it.
    float boxWidth;
    bool wrap;
    // Empty lines between newlines count, while a wholly empty text has 0 lines.
    int lines;
};

TEST(TextWrapping, LinesBreakAtSpacesNewlinesAndBetweenCjkCharacters)
{
    const float size = 40;
    // Measured rather than written as a number, so the cases follow the installed font. One unit
    // more than "one two" lets those words share a line while "three" has to move down.
    const float oneTwo = Width("one two", TextFace::Body, size);
    const Case cases[] = {
        {"a text that fits stays on one line", "one two three", 0, true, 1},
        {"the word that passes the width moves down", "one two three", oneTwo + 1, true, 2},
        {"without wrapping a long text stays on one line", "one two three", oneTwo + 1, false, 1},
        {"newlines always break", "one\ntwo", 0, true, 2},
        {"an empty line between newlines counts", "one\n\ntwo", 0, true, 3},
        {"CRLF is one newline", "one\r\ntwo", 0, true, 2},
        {"a word longer than the box is split", "Tumbleworksworksworks",
         Width("Tumbleworksworksworks", TextFace::Body, size) / 2.5f, true, 3},
        {"CJK text wraps between characters", "关卡完成点击继续下一个谜题", size * 5.5f, true, 3},
        {"Korean wraps inside a box", "레벨 완료 다음 퍼즐로 넘어가세요", size * 5.5f, true, 3},
        {"the empty text has no lines", "", 100, true, 0},
    };
    // Some expected counts follow from the widths. A word 2.5 times as wide as its box needs three
    // lines; thirteen Chinese characters, each one em wide, in a box of 5.5 ems split into 5, 5
    // and 3.
    for (const Case& c : cases)
    {
        TextSettings s = Settings(TextFace::Body, size);
        s.wrap = c.wrap;
        TextLayoutResult r;
        Engine().Layout(c.text, s, c.boxWidth, 0, 0, r);
        EXPECT_EQ(r.lineCount, c.lines) << c.rule;
        if (c.wrap && c.boxWidth > 0)
        {
            EXPECT_LE(r.preferredWidth, c.boxWidth + 0.01f) << c.rule << ": wrapped lines fit the box";
        }
        // For no lines the right side is 0, which avoids dividing by zero and requires the empty
        // text to have no height.
        EXPECT_NEAR(r.preferredHeight, r.lineCount * (r.lineCount ? r.preferredHeight / r.lineCount : 0),
                    1e-3f);
    }
}

TEST(TextWrapping, NoLineStartsWithClosingPunctuationOrEndsWithOpening)
{
    const auto cjk = FontFile::Open(TextEngine::FontFiles::Defaults().cjk);
    ASSERT_NE(cjk, nullptr);
    const FontFile* files[] = {cjk.get()};
    const int slots[] = {0};
    const std::string text = "关卡完成，点击「继续」。下一个谜题！日本語、テスト。";
    TextShaper shaper;
    shaper.Shape(text, {files, slots, 1});
    TextLineBreaker breaker;
    int wholeWidths = 0;
    for (float width = 2.0f; width < 12.0f; width += 0.5f)
    {
        // Only a box too narrow for a character and its punctuation may split them.
        if (!breaker.Break(shaper.Glyphs(), width))
        {
            continue;
        }
        ++wholeWidths;
        for (const TextLine& line : breaker.Lines())
        {
            // A glyph's cluster is the byte offset of its character in the text. Decode() moves
            // the offset past the character it reads, hence the copy.
            std::size_t at = shaper.Glyphs()[line.first].cluster;
            const char32_t first = utf8::Decode(text, at);
            EXPECT_FALSE(textchar::NoBreakBefore(first)) << "width " << width;
            // The end is exclusive, so the character before the next line's first glyph is the
            // last of this one. The final line is left out: its end is one past the last glyph and
            // must not be used as an index.
            if (line.end > line.first && line.end < shaper.Glyphs().size())
            {
                const char32_t last = utf8::Previous(text, shaper.Glyphs()[line.end].cluster);
                EXPECT_FALSE(textchar::NoBreakAfter(last)) << "width " << width;
            }
        }
    }
    // Guards against a loop that skipped nearly everything: at least 11 of the 20 widths must have
    // been checked.
    EXPECT_GT(wholeWidths, 10);
}

// Lays the word out at the top left, then expects other alignments to move each quad by all or
// half of the free space. Bottom alignment adds to y, so y grows downwards in layout results.
TEST(TextAlignment, AlignmentShiftsLinesByTheFreeSpace)
{
    const float boxW = 600, boxH = 300;
    TextSettings s = Settings(TextFace::Display, 36);
    TextLayoutResult left, other;
    Engine().Layout("Play", s, boxW, boxH, 0, left);
    ASSERT_FALSE(left.quads.empty());
    const float freeX = boxW - left.preferredWidth, freeY = boxH - left.preferredHeight;
    struct Shift
    {
        TextHorizontalAlignment h;
        TextVerticalAlignment v;
        float dx, dy;
    };
    const Shift shifts[] = {
        {TextHorizontalAlignment::Center, TextVerticalAlignment::Top, freeX / 2, 0},
        {TextHorizontalAlignment::Right, TextVerticalAlignment::Top, freeX, 0},
        {TextHorizontalAlignment::Left, TextVerticalAlignment::Middle, 0, freeY / 2},
        {TextHorizontalAlignment::Right, TextVerticalAlignment::Bottom, freeX, freeY},
    };
    for (const Shift& shift : shifts)
    {
        s.horizontal = shift.h;
        s.vertical = shift.v;
        Engine().Layout("Play", s, boxW, boxH, 0, other);
        ASSERT_EQ(other.quads.size(), left.quads.size());
        for (std::size_t k = 0; k < left.quads.size(); ++k)
        {
            EXPECT_NEAR(other.quads[k].x0 - left.quads[k].x0, shift.dx, 1e-3f);
            EXPECT_NEAR(other.quads[k].y0 - left.quads[k].y0, shift.dy, 1e-3f);
        }
    }
    // Each line of a centred paragraph is centred by its own width.
    s.horizontal = TextHorizontalAlignment::Center;
    s.vertical = TextVerticalAlignment::Top;
    Engine().Layout("Play\nPlay again", s, boxW, boxH, 0, other);
    // "Play" fills quads 0 to 3, so quad 4 is the P that starts the second line. Each line starts
    // at half of the box width minus its own width; the box cancels out of the difference, leaving
    // half the difference of the two widths.
    const float firstLine = other.quads[0].x0, secondLine = other.quads[4].x0;
    EXPECT_NEAR(firstLine - secondLine,
                (Width("Play again", TextFace::Display, 36) - Width("Play", TextFace::Display, 36)) / 2,
                1e-2f);
}

TEST(TextAlignment, BaselinesSnapToPixelsAndLineSpacingScalesLines)
{
    // A fractional font size makes it unlikely that the line height is a whole number of pixels by
    // chance, so the check below depends on the snapping.
    TextSettings s = Settings(TextFace::Body, 23.3f);
    TextLayoutResult r, spaced;
    Engine().Layout("Hi\nHi", s, 0, 0, 2.0f, r);
    s.lineSpacing = 2.0f;
    Engine().Layout("Hi\nHi", s, 0, 0, 2.0f, spaced);
    // Spacing scales every line's height, the last included: were only the step between lines
    // doubled, two lines would grow by half, not to twice the height.
    EXPECT_NEAR(spaced.preferredHeight, 2 * r.preferredHeight, 1e-3f);
    ASSERT_EQ(r.quads.size(), 4u);
    // The quads of the same glyph on two lines differ by a whole number of pixels.
    const float dy = (r.quads[2].y0 - r.quads[0].y0) * 2.0f;
    EXPECT_NEAR(dy, std::round(dy), 1e-3f);
}

// Cases with a known answer must give exactly the minimum or maximum. For the others the test
// checks that the chosen size fits and that one unit more does not, which holds whatever the
// fonts' metrics are.
TEST(TextAutoSize, PicksTheLargestSizeThatFitsWithinRange)
{
    struct AutoCase
    {
        const char* rule;
        const char* text;
        float boxW, boxH, minSize, maxSize, expected; // expected 0: somewhere strictly inside
    };
    const AutoCase cases[] = {
        {"a short word in a big box takes the maximum", "OK", 800, 400, 10, 72, 72},
        {"a long text in a small box stops at the minimum", "A very long sentence that cannot fit", 60, 20,
         12, 40, 12},
        {"a sentence in a wide short box lands in between", "Settings and options", 300, 60, 10, 100, 0},
        {"a wrapped paragraph lands in between", "Tap the red button to turn the red gears", 400, 200, 10,
         100, 0},
    };
    for (const AutoCase& c : cases)
    {
        // The font size of 0 shows that auto sizing takes its answer from the range and not from
        // this field.
        TextSettings s = Settings(TextFace::Display, 0);
        s.autoSize = true;
        s.minSize = c.minSize;
        s.maxSize = c.maxSize;
        TextLayoutResult r;
        Engine().Layout(c.text, s, c.boxW, c.boxH, 0, r);
        if (c.expected > 0)
        {
            EXPECT_EQ(r.fontSize, c.expected) << c.rule;
            continue;
        }
        EXPECT_GT(r.fontSize, c.minSize) << c.rule;
        EXPECT_LT(r.fontSize, c.maxSize) << c.rule;
        EXPECT_LE(r.preferredWidth, c.boxW) << c.rule;
        EXPECT_LE(r.preferredHeight, c.boxH) << c.rule;
        // One size up no longer fits (the text overflows the box or a word would be split).
        TextSettings bigger = Settings(TextFace::Display, r.fontSize + 1);
        TextLayoutResult up;
        Engine().Layout(c.text, bigger, c.boxW, c.boxH, 0, up);
        bool splitsAWord = false;
        const std::string text = c.text;
        for (std::size_t at = 0; at < text.size();)
        {
            const std::size_t space = std::min(text.find(' ', at), text.size());
            // The engine splits a word wider than the box, and the split text may then seem to
            // fit. Measuring each word alone finds that case. For the last word find() gives npos,
            // which the min above turns into the text's length.
            splitsAWord |= Width(text.substr(at, space - at), TextFace::Display, r.fontSize + 1) > c.boxW;
            at = space + 1;
        }
        const bool overflows = up.preferredHeight > c.boxH || up.preferredWidth > c.boxW;
        EXPECT_TRUE(overflows || splitsAWord) << c.rule << ": size " << r.fontSize + 1 << " would fit too";
    }
}

// The samples cover accented Latin, typographic quotes and dashes, Chinese, Japanese, Korean and
// Cyrillic.
TEST(TextFallback, EveryLanguageDrawsWithNoMissingGlyph)
{
    const char* lines[] = {
        "Level complete! Tap to play the next puzzle.",
        "Größe ändern: Übung macht den Meister – weiß.",
        "Livello completato! Perché è così difficile?",
        "¡Nivel completado! ¿Jugamos otra vez? Año, niño.",
        "Nível concluído! Não há ações, coração.",
        "Niveau terminé ! Où est l’œuf ? « Déjà » — ça.",
        "关卡完成！点击继续下一个谜题。",
        "關卡完成！點擊繼續下一個謎題。",
        "レベルクリア！次のパズルへ進みましょう。",
        "레벨 완료! 다음 퍼즐로 넘어가세요.",
        "Уровень пройден! Нажмите, чтобы продолжить. Ёжик.",
    };
    for (const TextFace face : {TextFace::Display, TextFace::Body})
    {
        for (const char* line : lines)
        {
            TextLayoutResult r;
            Engine().Layout(line, Settings(face, 32), 900, 0, 1, r);
            EXPECT_EQ(r.missingGlyphs, 0) << line;
            // A layout that dropped the text would also report no missing glyphs, so a minimum
            // number of quads is required too.
            EXPECT_GE(r.quads.size(), 10u) << line;
        }
    }
}

// Asking for a face by name must give that very font first. The width comparison shows that the
// choice reaches the layout and not just the reported path.
TEST(TextFallback, EachFontOfTheStacksCanBeShownByItself)
{
    const TextEngine::FontFiles files = TextEngine::FontFiles::Defaults();
    EXPECT_EQ(Engine().PrimaryFontPath(TextFace::Display), files.display);
    EXPECT_EQ(Engine().PrimaryFontPath(TextFace::Body), files.body);
    EXPECT_EQ(Engine().PrimaryFontPath(TextFace::Cjk), files.cjk);
    EXPECT_EQ(Engine().PrimaryFontPath(TextFace::Fallback), files.fallback);
    EXPECT_EQ(Engine().PrimaryFontPath(TextFace::Icon), files.icons);
    // The same word in two fonts has two widths.
    EXPECT_NE(Width("Tumbleworks", TextFace::Cjk), Width("Tumbleworks", TextFace::Fallback));
}

TEST(TextFallback, AMissingFontLogsOnceAndTheNextServes)
{
    ::setenv("TUMBLEWORKS_FONT_DISPLAY", "/nonexistent/Display.ttf", 1);
    // Defaults() reads the environment when called, so the variable is set around this call only
    // and cannot affect other tests.
    const TextEngine::FontFiles files = TextEngine::FontFiles::Defaults();
    ::unsetenv("TUMBLEWORKS_FONT_DISPLAY");
    ASSERT_EQ(files.display, "/nonexistent/Display.ttf") << "the environment overrides a font's path";
    const std::string cjkPath = files.cjk;
    test::LogCapture log;
    TextEngine engine(files);
    TextLayoutResult r;
    // Three layouts with the same missing font must leave a single error in the log: the failure
    // is remembered, not met again on each layout.
    for (int k = 0; k < 3; ++k)
    {
        engine.Layout("Play 你好", Settings(TextFace::Display, 32), 0, 0, 0, r);
    }
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/Display.ttf"));
    EXPECT_EQ(engine.PrimaryFontPath(TextFace::Display), cjkPath) << "the next font of the stack serves";
    EXPECT_EQ(r.missingGlyphs, 0);
    // Four Latin letters and two Chinese characters; the space draws nothing.
    EXPECT_EQ(r.quads.size(), 6u);
}

// First the Chinese font is taken away, so two characters have no glyph but the text still lays
// out; then every font of the Display stack is taken away.
TEST(TextFallback, CharactersNoFontHasAreCounted)
{
    TextEngine::FontFiles files = TextEngine::FontFiles::Defaults();
    files.cjk = "/nonexistent/Cjk.ttc";
    test::LogCapture log;
    TextEngine engine(files);
    TextLayoutResult r;
    engine.Layout("Play 你好", Settings(TextFace::Body, 32), 0, 0, 0, r);
    EXPECT_EQ(r.missingGlyphs, 2) << "DejaVu Sans has no Chinese";
    EXPECT_EQ(r.quads.size(), 6u) << "missing characters draw as the last font's box";

    files = TextEngine::FontFiles::Defaults();
    // The body font keeps its valid path, yet nothing may be drawn: it is not part of the Display
    // stack. The result still holds six quads from the layout before, so an empty list also shows
    // that Layout() clears old output.
    files.display = files.cjk = files.fallback = "/nonexistent/none.ttf";
    log.Clear();
    TextEngine none(files);
    none.Layout("Play", Settings(TextFace::Display, 32), 0, 0, 0, r);
    EXPECT_TRUE(r.quads.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no font of the Display stack"));
}

TEST(TextFallback, MalformedUtf8ReadsAsReplacementCharacters)
{
    // Seven bytes: o, k, a byte that never occurs in UTF-8, a two-byte lead followed by "("
    // instead of a continuation, the "(" itself, and the first two bytes of a three-byte character
    // cut off by the end.
    const std::string bad = "ok\xff\xc3(\xe2\x82";
    std::size_t i = 0;
    int count = 0, replacements = 0;
    while (i < bad.size())
    {
        // Each bad byte becomes one replacement and the decoder advances by one byte, so the "("
        // after the broken lead survives. That gives 7 reads with 4 replacements, and the loop is
        // sure to end.
        replacements += utf8::Decode(bad, i) == utf8::REPLACEMENT ? 1 : 0;
        ++count;
    }
    EXPECT_EQ(count, 7);
    EXPECT_EQ(replacements, 4);
    TextLayoutResult r;
    Engine().Layout(bad, Settings(TextFace::Body, 20), 100, 100, 1, r);
    EXPECT_EQ(r.missingGlyphs, 0) << "DejaVu Sans draws U+FFFD";

    // Control characters draw nothing (no missing-glyph boxes); a tab advances one em.
    TextLayoutResult tab, plain;
    Engine().Layout("a\tb\x01", Settings(TextFace::Body, 20), 0, 0, 0, tab);
    Engine().Layout("ab", Settings(TextFace::Body, 20), 0, 0, 0, plain);
    EXPECT_EQ(tab.quads.size(), 2u);
    EXPECT_EQ(tab.missingGlyphs, 0);
    EXPECT_NEAR(tab.preferredWidth - plain.preferredWidth, 20.0f, 0.5f);
}

// Feeds NaN, infinite, negative and reversed values through Layout() and requires finite output
// with a font size from 0 to 4096. One NaN in a quad would otherwise spread into the UI's
// vertices.
TEST(TextAutoSize, SettingsOutOfRangeStillLayOutSanely)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Bad
    {
        const char* rule;
        float fontSize, minSize, maxSize, boxW, boxH, lineSpacing;
        bool autoSize;
    };
    const Bad cases[] = {
        {"a NaN font size draws nothing", nan, 10, 20, 100, 100, 1, false},
        {"a negative font size draws nothing", -5, 10, 20, 100, 100, 1, false},
        {"a NaN range draws nothing", 20, nan, nan, 100, 100, 1, true},
        {"an enormous maximum is clamped", 20, 10, 1e30f, 100, 100, 1, true},
        {"a range given backwards is read forwards", 20, 40, 10, 100, 100, 1, true},
        {"an infinite box neither wraps nor limits", 20, 10, 40, inf, nan, 1, true},
        {"a NaN line spacing reads as single", 20, 10, 40, 100, 100, nan, false},
    };
    for (const Bad& c : cases)
    {
        TextSettings s = Settings(TextFace::Body, c.fontSize);
        s.autoSize = c.autoSize;
        s.minSize = c.minSize;
        s.maxSize = c.maxSize;
        s.lineSpacing = c.lineSpacing;
        TextLayoutResult r;
        // The pixel scale is NaN in every case, so the snapping of baselines has to cope with it
        // as well.
        Engine().Layout("Play again", s, c.boxW, c.boxH, nan, r);
        EXPECT_TRUE(std::isfinite(r.fontSize) && r.fontSize >= 0 && r.fontSize <= 4096) << c.rule;
        for (const TextGlyphQuad& q : r.quads)
        {
            ASSERT_TRUE(std::isfinite(q.x0) && std::isfinite(q.y0) && std::isfinite(q.x1) &&
                        std::isfinite(q.y1))
                << c.rule;
        }
        EXPECT_TRUE(std::isfinite(r.preferredWidth) && std::isfinite(r.preferredHeight)) << c.rule;
    }
}

// Text that changes each frame must cause no heap traffic once its glyphs are cached and its
// buffers have grown.
TEST(TextAllocation, RelayingCachedGlyphsAllocatesNothing)
{
    TextEngine& engine = Engine();
    TextSettings s = Settings(TextFace::Display, 48);
    s.horizontal = TextHorizontalAlignment::Center;
    s.vertical = TextVerticalAlignment::Middle;
    TextLayoutResult r;
    // This text holds every character the clock will show and makes 18 quads against the clock's
    // 14, so neither new glyphs nor a larger quad list are needed later.
    engine.Layout("0123456789:. 时间 Zeit", s, 400, 100, 1.5f, r); // rasterise and grow storage once
    // Switched on after the warm-up, so the search for a fitting size must also manage with the
    // storage already there.
    s.autoSize = true;
    s.minSize = 10;
    s.maxSize = 60;
    char clock[] = "00:00.00 时间 Zeit";
    const std::uint64_t probe = bench::AllocationCount();
    // The volatile pointer keeps the compiler from removing the new and delete pair. Without this
    // probe, a counter that was not linked in would let the test pass with 0.
    int* volatile allocated = new int(1); // proves the counter sees this executable's allocations
    delete allocated;
    ASSERT_EQ(bench::AllocationCount(), probe + 1);
    const std::uint64_t before = bench::AllocationCount();
    for (int frame = 0; frame < 200; ++frame)
    {
        // Only digits are overwritten, never the colon at index 2 or the point at 5. Frame 123
        // reads 12:30.10, its 1 after the point coming from 123 * 7 = 861.
        clock[0] = static_cast<char>('0' + frame / 100 % 10);
        clock[1] = static_cast<char>('0' + frame / 10 % 10);
        clock[3] = static_cast<char>('0' + frame % 10);
        clock[6] = static_cast<char>('0' + frame * 7 % 10);
        engine.Layout(clock, s, 400, 100, 1.5f, r);
    }
    EXPECT_EQ(bench::AllocationCount() - before, 0u)
        << "a running clock relaid every frame allocates nothing";
    EXPECT_EQ(r.quads.size(), 14u);
}

TEST(TextAtlas, DistanceFieldsMeasureEuclideanDistanceFromTheEdge)
{
    // A square whose outermost pixels are half covered, as an antialiased edge through their
    // centres (x and y = 10.5 and 29.5), inside a 40 x 40 bitmap.
    const auto square = [](int size, int from, int to)
    {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size), 0);
        for (int y = from; y < to; ++y)
        {
            for (int x = from; x < to; ++x)
            {
                const bool edge = x == from || y == from || x == to - 1 || y == to - 1;
                pixels[static_cast<std::size_t>(y * size + x)] = edge ? 128 : 255;
            }
        }
        return pixels;
    };
    const std::vector<std::uint8_t> coverage = square(40, 10, 30);
    constexpr int SPREAD = 6;
    DistanceField field;
    std::vector<std::uint8_t> out;
    field.Build(coverage.data(), 40, 40, 40, SPREAD, out);
    ASSERT_EQ(field.Width(), 40 + 2 * SPREAD);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(field.Width() * field.Height()));
    // The field is larger than the bitmap by the spread on each side, hence the offset; negative
    // coordinates down to -SPREAD are valid. Everything is captured by reference, so after the
    // second Build() the same lambda reads the new field.
    const auto value = [&](int x, int y) { // bitmap coordinates
        return static_cast<float>(out[(y + SPREAD) * field.Width() + x + SPREAD]) / 255.0f;
    };
    // The edge maps to 0.5 and the value reaches 0 or 1 at the spread. With a spread of 6, three
    // texels outside give 0.5 - 3/12 = 0.25 and three inside give 0.75.
    const auto expected = [](float signedDistance) { // > 0 outside
        return std::clamp(0.5f - signedDistance / (2.0f * SPREAD), 0.0f, 1.0f);
    };
    const float tolerance = 1.5f / 255.0f;
    EXPECT_NEAR(value(10, 20), 0.5f, 0.02f) << "on the edge";
    EXPECT_NEAR(value(7, 20), expected(3), tolerance) << "three texels left of the edge";
    EXPECT_NEAR(value(13, 20), expected(-3), tolerance) << "three texels inside";
    // The pixel's centre (32.5, 31.5) lies 3 and 2 texels beyond the corner at 29.5, a distance of
    // about 3.61. A measure that added or took the larger of the two would give 5 or 3.
    EXPECT_NEAR(value(32, 31), expected(std::hypot(3.0f, 2.0f)), 0.01f)
        << "past a corner the distance is to the corner";
    EXPECT_EQ(value(-SPREAD, -SPREAD), 0.0f) << "beyond the spread the field is empty";
    EXPECT_EQ(value(20, 20), 1.0f) << "deep inside the field is full";

    // From a bitmap twice as large, the field keeps the same geometry at half the resolution.
    // Its edge at 20.5 large pixels is at 10.25 field texels.
    const std::vector<std::uint8_t> big = square(80, 20, 60);
    field.Build(big.data(), 80, 80, 80, SPREAD, out, 2);
    ASSERT_EQ(field.Width(), 40 + 2 * SPREAD);
    // Texel 7 has its centre at 7.5, which is 10.25 - 7.5 = 2.75 outside; texel 13 is 13.5 - 10.25
    // = 3.25 inside.
    EXPECT_NEAR(value(7, 20), expected(2.75f), tolerance);
    EXPECT_NEAR(value(13, 20), expected(-3.25f), tolerance);
}

// The version tells users of the atlas that its pixels changed. It must stay the same when cached
// glyphs are laid out in another order or at another size, and change when "c" arrives.
TEST(TextAtlas, NewGlyphsBumpTheVersionAndCachedOnesDoNot)
{
    TextEngine engine;
    TextLayoutResult r;
    engine.Layout("Ab", Settings(TextFace::Body, 30), 0, 0, 0, r);
    const std::uint32_t version = engine.AtlasVersion();
    engine.Layout("bA", Settings(TextFace::Body, 90), 0, 0, 0, r);
    EXPECT_EQ(engine.AtlasVersion(), version) << "one field serves every size";
    engine.Layout("Abc", Settings(TextFace::Body, 30), 0, 0, 0, r);
    EXPECT_NE(engine.AtlasVersion(), version);
    ASSERT_TRUE(engine.AtlasIsDistanceField());
    // Inside a glyph the field is above the edge value, far outside it is zero.
    const TextGlyphQuad& q = r.quads[0];
    const int w = engine.AtlasWidth();
    // Turns texture coordinates from 0 to 1 into an index into the row-by-row pixel array.
    const auto at = [&](float u, float v)
    {
        return engine.AtlasPixels()[static_cast<int>(v * static_cast<float>(engine.AtlasHeight())) * w +
                                    static_cast<int>(u * static_cast<float>(w))];
    };
    EXPECT_EQ(at(q.u0, q.v0), 0);
    int inside = 0;
    for (float t = 0.3f; t < 0.7f; t += 0.01f)
    {
        // Takes the highest value along a stretch of one row, so the test needs no exact position
        // for the strokes; above 128 means inside the outline.
        inside = std::max<int>(inside, at(q.u0 + (q.u1 - q.u0) * t, q.v0 + (q.v1 - q.v0) * 0.7f));
    }
    EXPECT_GT(inside, 128) << "the bar of the A is inside the glyph";
}

// Follows the atlas generation, which changes when the atlas is cleared and earlier quads no
// longer point at their glyphs. Such texts have to be laid out again.
TEST(TextAtlas, AFullAtlasIsClearedAndTheTextThatNeededRoomIsComplete)
{
    test::LogCapture log;
    TextEngine engine(TextEngine::FontFiles::Defaults(), 256); // about sixteen CJK fields
    TextLayoutResult first, second;
    engine.Layout("关卡完成点击继续", Settings(TextFace::Body, 30), 0, 0, 0, first);
    const std::uint32_t generation = engine.AtlasGeneration();
    EXPECT_EQ(first.quads.size(), 8u);
    // Eleven new characters beside the eight already stored exceed the room for about sixteen, but
    // fit alone after one clear.
    engine.Layout("下一个谜题日本語テスト", Settings(TextFace::Body, 30), 0, 0, 0, second);
    EXPECT_NE(engine.AtlasGeneration(), generation) << "the earlier layouts are stale now";
    EXPECT_EQ(second.quads.size(), 11u) << "the text that needed room has every glyph";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // Laid out again, the first text fits beside the second's glyphs or clears the atlas again;
    // either way it is complete.
    engine.Layout("关卡完成点击继续", Settings(TextFace::Body, 30), 0, 0, 0, first);
    EXPECT_EQ(first.quads.size(), 8u);

    // One text bigger than the whole atlas keeps what fits, says so once, and stops clearing.
    std::string huge;
    for (char32_t c = 0x4E00; c < 0x4E00 + 60; ++c)
    {
        // Encodes the code point as three UTF-8 bytes; 0x4E00 becomes E4 B8 80. The 60 characters
        // are all different, so each needs its own place.
        huge += static_cast<char>(0xE0 | (c >> 12));
        huge += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        huge += static_cast<char>(0x80 | (c & 0x3F));
    }
    engine.Layout(huge, Settings(TextFace::Body, 30), 0, 0, 0, second);
    EXPECT_LT(second.quads.size(), 60u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "more glyphs than the atlas"));
    const std::uint32_t after = engine.AtlasGeneration();
    engine.Layout("关卡", Settings(TextFace::Body, 30), 0, 0, 0, first);
    // Two characters from outside the long run must not trigger another clear, which would make
    // every earlier layout stale again.
    EXPECT_EQ(engine.AtlasGeneration(), after);
}

} // namespace
} // namespace tw
