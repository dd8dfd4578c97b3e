/*
 * Combines canvas groups by walking from an object towards the root and folding in each enabled
 * group met on the way.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace tw
{

void CanvasGroup::Describe(TypeDescriptor<CanvasGroup>& d)
{
    d.Field("m_alpha", &CanvasGroup::m_alpha);
    d.Field("m_interactable", &CanvasGroup::m_interactable);
    d.Field("m_blocksRaycasts", &CanvasGroup::m_blocksRaycasts);
    d.Field("m_ignoreParentGroups", &CanvasGroup::m_ignoreParentGroups);
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object)
{
    Effect effect;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    {
        const GameObject& go = t->GetGameObject();
        if (const CanvasGroup* g = go.GetComponent<CanvasGroup>(); g && g->Enabled())
        {
            // Opacities multiply, so 0.5 inside 0.5 gives 0.25, while one false is enough to
            // switch a flag off.
            effect.alpha *= g->m_alpha;
            effect.interactable = effect.interactable && g->m_interactable;
            effect.blocksRaycasts = effect.blocksRaycasts && g->m_blocksRaycasts;
            // Stops after folding this group in: it still counts, those above do not.
            if (g->m_ignoreParentGroups)
            {
                break;
            }
        }
        // Checked last so that a group on the root canvas's own object counts.
        if (const Canvas* c = go.GetComponent<Canvas>(); c && c->IsRootCanvas())
        {
            break;
        }
    }
    return effect;
}

} // namespace tw
