#pragma once

#include <string_view>

namespace tw
{

enum class BlendMode
{
    Opaque,
    AlphaBlend,
    Additive,
    NumModes
};

// One of the renderer's built-in shading models, found by name. Every shader reads the
// material's colour, texture and emission; they differ in lighting and blending:
//   "Standard"    lit: hemispheric ambient, lights, specular highlight, shadows
//   "Diffuse"     lit without specular (the cheap shader for weak devices)
//   "Unlit"       colour times texture, plus emission
//   "Transparent" "Standard" lighting, alpha blended, no depth writes
//   "Additive"    unlit, added to what is behind (glows, sparks)
//   "Particles"   unlit, alpha blended (the default for particle systems)
// Shader objects are static and live for the whole run.
class Shader
{
public:
    // The shader of that name, or null (case-sensitive).
    static const Shader* Find(std::string_view name);
    static const Shader& Standard();

    std::string_view Name() const { return m_name; }
    bool IsLit() const { return m_lit; }
    bool HasSpecular() const { return m_specular; }
    BlendMode Blend() const { return m_blend; }
    bool IsTransparent() const { return m_blend != BlendMode::Opaque; }
    // Index in the built-in table; stable for the run, used to sort draws.
    int Index() const { return m_index; }

    constexpr Shader(std::string_view name, int index, bool lit, bool specular, BlendMode blend)
        : m_name(name), m_index(index), m_lit(lit), m_specular(specular), m_blend(blend)
    {
    }

private:
    std::string_view m_name;
    int m_index;
    bool m_lit;
    bool m_specular;
    BlendMode m_blend;
};

} // namespace tw
