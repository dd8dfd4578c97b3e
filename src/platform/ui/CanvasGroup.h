#pragma once

#include "platform/core/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// Settings for a whole subtree of UI: its opacity (multiplied into every element's colour below,
// and with enclosing groups' unless m_ignoreParentGroups), whether its selectables take input
// (m_interactable; false greys them out as disabled) and whether its elements catch the pointer at
// all (m_blocksRaycasts false: the pointer passes through to what lies behind, UI or level).
// A disabled group has no effect.
class CanvasGroup : public Component
{
public:
    static void Describe(TypeDescriptor<CanvasGroup>& d);

    float Alpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool on) { m_interactable = on; }
    bool BlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { m_blocksRaycasts = on; }
    bool IgnoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { m_ignoreParentGroups = on; }

    // What the groups at and above `object` (up to its canvas) amount to.
    struct Effect
    {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject& object);

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

} // namespace tw
