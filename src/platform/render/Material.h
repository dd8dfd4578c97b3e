#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/render/UniqueId.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tw
{

// How a surface looks: a shader, a main colour (sRGB, alpha used by the transparent shaders), an
// optional main texture multiplied in, an emission colour (sRGB, may exceed 1 for glow) and a
// smoothness for the specular highlight. A rim colour (sRGB; its alpha is the strength, 0 for none)
// is blended in where a lit surface turns away from the eye, which draws an outline along the
// silhouette. An outline colour (sRGB; alpha 0 for none) asks the outline pass for a solid line a
// few pixels wide round every opaque mesh drawn with the material, outside its silhouette (the
// high-contrast cue of the RED and BLUE elements). Materials are shared between renderers;
// changing one changes every renderer that uses it.
class Material
{
public:
    Material();
    explicit Material(const Shader& shader);

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    const Shader& GetShader() const { return *m_shader; }
    void SetShader(const Shader& shader) { m_shader = &shader; }
    // Selects a built-in shader by name; logs an error and keeps the current one when unknown.
    bool SetShader(std::string_view name);

    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }
    const Color& Emission() const { return m_emission; }
    void SetEmission(const Color& c) { m_emission = c; }
    const Color& Rim() const { return m_rim; }
    void SetRim(const Color& c) { m_rim = c; }
    const Color& Outline() const { return m_outline; }
    void SetOutline(const Color& c) { m_outline = c; }
    bool HasOutline() const { return m_outline.a > 0.0f; }
    float Smoothness() const { return m_smoothness; }
    void SetSmoothness(float s) { m_smoothness = Mathf::Clamp01(s); }

    const std::shared_ptr<Texture>& MainTexture() const { return m_mainTexture; }
    void SetMainTexture(std::shared_ptr<Texture> texture) { m_mainTexture = std::move(texture); }
    Vector2 TextureScale() const { return m_textureScale; }
    void SetTextureScale(Vector2 s) { m_textureScale = s; }
    Vector2 TextureOffset() const { return m_textureOffset; }
    void SetTextureOffset(Vector2 o) { m_textureOffset = o; }

    bool IsTransparent() const { return m_shader->IsTransparent(); }
    // Unique for the run; the renderer sorts and batches by it.
    std::uint32_t Id() const { return m_id.Value(); }

private:
    std::string m_name;
    const Shader* m_shader;
    Color m_color = Color::White();
    Color m_emission = Color::Black();
    Color m_rim{0.0f, 0.0f, 0.0f, 0.0f};
    Color m_outline{0.0f, 0.0f, 0.0f, 0.0f};
    float m_smoothness = 0.5f;
    std::shared_ptr<Texture> m_mainTexture;
    Vector2 m_textureScale = Vector2::One();
    Vector2 m_textureOffset = Vector2::Zero();
    UniqueId m_id; // a copy is a new material with its own id
};

} // namespace tw
