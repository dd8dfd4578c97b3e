/*
 * Swaps in another shader at start-up on weaker hardware: Start() compares the device and finds
 * the shader, and SwitchShader() replaces the material.
 */
#include "device/SwitchShaderForDevice.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"

namespace tw
{

void SwitchShaderForDevice::SwitchShader(MeshRenderer* renderer, const Shader* shader)
{
    if (!renderer || !shader)
    {
        return;
    }
    // A new material is built because other renderers may share the current one. Beyond the name
    // and main texture, nothing is copied from it.
    auto material = std::make_shared<Material>(*shader);
    if (const Material* current = renderer->SharedMaterial())
    {
        material->SetName(current->Name());
        material->SetMainTexture(current->MainTexture());
    }
    renderer->SetSharedMaterial(std::move(material));
}

void SwitchShaderForDevice::Start()
{
    if (!EquivalentDevice::DeviceIsEquivalentOrWorseThan(m_device))
    {
        return;
    }
    const Shader* shader = Shader::Find(m_shaderName);
    if (!shader)
    {
        // This only logs; the null shader passed on below makes SwitchShader() return without a
        // change.
        Log::Error(
            Concat(GetGameObject().Name(), ": SwitchShaderForDevice names no shader '", m_shaderName, "'"));
    }
    SwitchShader(GetGameObject().GetComponent<MeshRenderer>(), shader);
}

} // namespace tw
