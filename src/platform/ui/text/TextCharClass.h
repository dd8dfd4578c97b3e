#pragma once

namespace tw::textchar
{

// Character classes the font fallback and the line breaker need. Small fixed ranges, enough for
// the game's eleven languages; not a full Unicode property table.

// Chinese, Japanese and Korean characters, between any two of which a line may break.
inline bool IsCjk(char32_t c)
{
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Spaces a line may break after (not the no-break spaces).
inline bool IsBreakingSpace(char32_t c)
{
    return c == ' ' || c == '\t' || c == 0x1680 || (c >= 0x2000 && c <= 0x200A && c != 0x2007) ||
           c == 0x205F || c == 0x3000;
}

// Marks and joiners that belong to the character before them and so stay in its font.
inline bool IsJoining(char32_t c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200C || c == 0x200D || c == 0x3099 || c == 0x309A;
}

// Spaces, digits and punctuation: they take the font of the text around them when it has them.
inline bool IsNeutral(char32_t c)
{
    if (c < 0x80)
    {
        return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    }
    return c == 0xA0 || (c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F);
}

// Closing punctuation and small kana that must not start a line.
inline bool NoBreakBefore(char32_t c)
{
    // clang-format off
    switch (c)
    {
    case ',': case '.': case '!': case '?': case ':': case ';': case ')': case ']': case '}': case '%':
    case 0x2019: case 0x201D: case 0x2026: case 0x00BB: case 0x203A:
    case 0x3001: case 0x3002: case 0x3009: case 0x300B: case 0x300D: case 0x300F: case 0x3011:
    case 0x3015: case 0x3017: case 0x3019: case 0x301B: case 0x3005: case 0x309D: case 0x309E:
    case 0x30FB: case 0x30FC: case 0x30FD: case 0x30FE:
    case 0xFF01: case 0xFF09: case 0xFF0C: case 0xFF0E: case 0xFF1A: case 0xFF1B: case 0xFF1F:
    case 0xFF3D: case 0xFF5D:
        return true;
    default:
        break;
    }
    // Small hiragana and katakana.
    switch (c)
    {
    case 0x3041: case 0x3043: case 0x3045: case 0x3047: case 0x3049: case 0x3063: case 0x3083:
    case 0x3085: case 0x3087: case 0x308E: case 0x30A1: case 0x30A3: case 0x30A5: case 0x30A7:
    case 0x30A9: case 0x30C3: case 0x30E3: case 0x30E5: case 0x30E7: case 0x30EE: case 0x30F5:
    case 0x30F6:
        return true;
    default:
        return false;
    }
    // clang-format on
}

// Opening punctuation that must not end a line.
inline bool NoBreakAfter(char32_t c)
{
    // clang-format off
    switch (c)
    {
    case '(': case '[': case '{': case 0x2018: case 0x201C: case 0x00AB: case 0x2039:
    case 0x3008: case 0x300A: case 0x300C: case 0x300E: case 0x3010: case 0x3014: case 0x3016:
    case 0x3018: case 0x301A: case 0xFF08: case 0xFF3B: case 0xFF5B:
        return true;
    default:
        return false;
    }
    // clang-format on
}

} // namespace tw::textchar
