#pragma once

#include "device/EquivalentDevice.h"
#include "platform/core/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <string>

namespace tw
{

class MeshRenderer;
class Shader;

// Gives weak devices a cheaper material: on its first frame, when the equivalent device is
// m_device or weaker, the mesh renderer on this object gets a new material with the shader named
// m_shaderName and the main texture of its current material. While the device is not yet known
// (NUM_DEVICES) nothing changes.
class SwitchShaderForDevice : public Component
{
public:
    static constexpr const char* DEFAULT_SHADER = "Diffuse";

    EquivalentDevice::DEVICE Device() const { return m_device; }
    void SetDevice(EquivalentDevice::DEVICE device) { m_device = device; }
    const std::string& ShaderName() const { return m_shaderName; }
    void SetShaderName(std::string name) { m_shaderName = std::move(name); }

    // With both a renderer and a shader: a new material with the shader and the main texture of
    // the renderer's shared material becomes its shared material. Otherwise nothing happens.
    static void SwitchShader(MeshRenderer* renderer, const Shader* shader);

    void Start() override;

    static void Describe(TypeDescriptor<SwitchShaderForDevice>& d)
    {
        d.Field("m_device", &SwitchShaderForDevice::m_device);
        d.Field("m_shaderName", &SwitchShaderForDevice::m_shaderName);
    }

private:
    EquivalentDevice::DEVICE m_device = EquivalentDevice::IPHONE5;
    std::string m_shaderName = DEFAULT_SHADER;
};

} // namespace tw
