/*
 * Maps free-form names to words that C++ accepts as identifiers, and wraps raw text as string
 * literals for generated source. Sanitize replaces characters first, then repairs an empty or
 * digit-led result, and last asks IsKeyword, which searches a fixed table. Quote is independent of
 * the other two and keeps the original bytes. Nothing is stored between calls, so two names can
 * give one identifier ("a b" and "a-b" both give a_b) and uniqueness is left to the caller.
 */
#include "Identifier.h"

#include <algorithm>
#include <iterator>

namespace tw::catalogue
{

namespace
{

// Besides reserved words this holds final, override, import and module, which C++ treats as
// special only in some contexts.
constexpr std::string_view KEYWORDS[] = {
    "alignas",     "alignof",   "and",        "and_eq",    "asm",      "auto",         "bitand",
    "bitor",       "bool",      "break",      "case",      "catch",    "char",         "char8_t",
    "char16_t",    "char32_t",  "class",      "compl",     "concept",  "const",        "consteval",
    "constexpr",   "constinit", "const_cast", "continue",  "co_await", "co_return",    "co_yield",
    "decltype",    "default",   "delete",     "do",        "double",   "dynamic_cast", "else",
    "enum",        "explicit",  "export",     "extern",    "false",    "float",        "for",
    "friend",      "goto",      "if",         "inline",    "int",      "long",         "mutable",
    "namespace",   "new",       "noexcept",   "not",       "not_eq",   "nullptr",      "operator",
    "or",          "or_eq",     "private",    "protected", "public",   "register",     "reinterpret_cast",
    "requires",    "return",    "short",      "signed",    "sizeof",   "static",       "static_assert",
    "static_cast", "struct",    "switch",     "template",  "this",     "thread_local", "throw",
    "true",        "try",       "typedef",    "typeid",    "typename", "union",        "unsigned",
    "using",       "virtual",   "void",       "volatile",  "wchar_t",  "while",        "xor",
    "xor_eq",      "final",     "override",   "import",    "module"};

bool IsIdentifierChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

std::string Identifier::Sanitize(std::string_view name)
{
    std::string result;
    // One spare character is enough: a result that was given a leading underscore matches no
    // keyword, so the two repairs below never both apply.
    result.reserve(name.size() + 1);
    for (char c : name)
    {
        result.push_back(IsIdentifierChar(c) ? c : '_');
    }
    if (result.empty() || (result.front() >= '0' && result.front() <= '9'))
    {
        result.insert(result.begin(), '_');
    }
    if (IsKeyword(result))
    {
        result.push_back('_');
    }
    return result;
}

bool Identifier::IsKeyword(std::string_view word)
{
    return std::find(std::begin(KEYWORDS), std::end(KEYWORDS), word) != std::end(KEYWORDS);
}

std::string Identifier::Quote(std::string_view text)
{
    static constexpr char HEX[] = "0123456789abcdef";
    std::string result = "\"";
    for (char c : text)
    {
        // char may be signed; without the cast a byte of 0x80 or more could shift to a negative
        // index into HEX.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
        {
            result.push_back('\\');
            result.push_back(c);
        }
        else if (byte < 0x20 || byte >= 0x7f)
        {
            // Octal-free escapes would run into following hex digits; close and reopen the literal.
            result += "\\x";
            result.push_back(HEX[byte >> 4]);
            result.push_back(HEX[byte & 0xf]);
            // A tab followed by b becomes "\x09" "b", which the compiler joins into one string.
            result += "\" \"";
        }
        else
        {
            result.push_back(c);
        }
    }
    result.push_back('"');
    return result;
}

} // namespace tw::catalogue
