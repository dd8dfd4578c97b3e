/*
 * Keeps the built-in shaders in one constant table and finds them by name with a linear search.
 * Each entry's second value equals its position in the table, and Standard() relies on "Standard"
 * staying first.
 */
#include "platform/render/Shader.h"

namespace tw
{
namespace
{

constexpr Shader SHADERS[] = {
    {"Standard", 0, true, true, BlendMode::Opaque},     {"Diffuse", 1, true, false, BlendMode::Opaque},
    {"Unlit", 2, false, false, BlendMode::Opaque},      {"Transparent", 3, true, true, BlendMode::AlphaBlend},
    {"Additive", 4, false, false, BlendMode::Additive}, {"Particles", 5, false, false, BlendMode::AlphaBlend},
};

} // namespace

const Shader* Shader::Find(std::string_view name)
{
    for (const Shader& s : SHADERS)
    {
        if (s.Name() == name)
        {
            return &s;
        }
    }
    return nullptr;
}

const Shader& Shader::Standard()
{
    return SHADERS[0];
}

} // namespace tw
