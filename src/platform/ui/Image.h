#pragma once

#include "platform/render/UIDrawData.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteRef.h"

namespace tw
{

// A sprite (or, without one, a solid rectangle of the colour) drawn into the rectangle.
// - Simple: the sprite stretched over the rectangle; with m_preserveAspect, fitted inside it at
//   the sprite's aspect, centred.
// - Sliced: nine-slice by the sprite's border. Corners keep their size (border pixels divided by
//   m_pixelsPerUnitMultiplier, in UI units) whatever the rectangle's size; edges stretch along
//   one axis, the centre along both (left out without m_fillCenter). A rectangle smaller than
//   its corners shrinks them in proportion.
// - Filled: only m_fillAmount (0..1) of the image shows: horizontally from the left (origin 0) or
//   right (1), vertically from the bottom (0) or top (1), or radially around the centre starting
//   at the bottom (0), right (1), top (2) or left (3), clockwise when m_fillClockwise.
// A sprite name the atlas lacks draws the magenta placeholder (logged once).
class Image : public Graphic
{
public:
    enum class Type
    {
        Simple,
        Sliced,
        Filled,
        NumTypes
    };
    enum class FillMethod
    {
        Horizontal,
        Vertical,
        Radial360,
        NumMethods
    };

    static void Describe(TypeDescriptor<Image>& d);

    const SpriteRef& GetSprite() const { return m_sprite; }
    void SetSprite(const SpriteRef& sprite) { m_sprite = sprite; }
    // Shown instead of m_sprite while set (null clears it).
    const Sprite* OverrideSprite() const { return m_overrideSprite; }
    void SetOverrideSprite(const Sprite* sprite) { m_overrideSprite = sprite; }
    // The sprite drawn now: the override, else m_sprite; null for a solid rectangle or a missing
    // sprite.
    const Sprite* ActiveSprite() const;

    Type ImageType() const { return m_type; }
    void SetType(Type type) { m_type = type; }
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);
    int FillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin) { m_fillOrigin = origin; }
    bool FillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool on) { m_fillClockwise = on; }
    bool FillCenter() const { return m_fillCenter; }
    void SetFillCenter(bool on) { m_fillCenter = on; }
    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool on) { m_preserveAspect = on; }
    float PixelsPerUnitMultiplier() const { return m_pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float m) { m_pixelsPerUnitMultiplier = m; }

    // Makes the rectangle the sprite's size in UI units.
    void SetNativeSize();

    void PopulateMesh(UIMeshBuilder& builder, const Rect& rect) override;
    float PreferredWidth() const override;
    float PreferredHeight() const override;

private:
    void AddSimple(UIMeshBuilder& builder, const Rect& rect, const Sprite* sprite, const Color& color);
    void AddSliced(UIMeshBuilder& builder, const Rect& rect, const Sprite& sprite, const Color& color);
    void AddFilled(UIMeshBuilder& builder, const Rect& rect, const Sprite* sprite, const Color& color);
    void AddRadial(UIMeshBuilder& builder, const Rect& rect, Vector2 uvMin, Vector2 uvMax, UIVertexMode mode,
                   const Color& color);

    SpriteRef m_sprite;
    const Sprite* m_overrideSprite = nullptr;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    float m_fillAmount = 1.0f;
    int m_fillOrigin = 0;
    bool m_fillClockwise = true;
    bool m_fillCenter = true;
    bool m_preserveAspect = false;
    float m_pixelsPerUnitMultiplier = 1.0f;
};

} // namespace tw
