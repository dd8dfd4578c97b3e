#pragma once

#include <string>
#include <string_view>

namespace tw::catalogue
{

// Turns asset, folder, scene and layer names into C++ identifiers.
class Identifier
{
public:
    // Every character that cannot appear in an identifier becomes "_" ("AR Default Plane" gives
    // AR_Default_Plane); a leading digit gets a "_" in front, a C++ keyword one behind.
    static std::string Sanitize(std::string_view name);
    static bool IsKeyword(std::string_view word);
    // A string literal holding text, quotes included.
    static std::string Quote(std::string_view text);
};

} // namespace tw::catalogue
