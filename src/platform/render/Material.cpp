/*
 * Builds materials, on the standard shader by default, and switches shaders by name.
 */
#include "platform/render/Material.h"

#include "platform/core/Log.h"

namespace tw
{
Material::Material() : Material(Shader::Standard()) {}

// Keeps only a pointer, so the shader must outlive the material.
Material::Material(const Shader& shader) : m_shader(&shader) {}

bool Material::SetShader(std::string_view name)
{
    const Shader* shader = Shader::Find(name);
    if (!shader)
    {
        Log::Error(Concat(m_name.empty() ? "Material" : m_name, ": unknown shader \"", name, "\""));
        return false;
    }
    m_shader = shader;
    return true;
}

} // namespace tw
