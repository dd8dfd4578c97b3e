/*
 * Walks the button list once, settling each entry's visibility and then giving the visible ones
 * consecutive y positions.
 */
#include "ui/screens/MenuButtonsLayout.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/screens/SectionButton.h"

namespace tw
{

void MenuButtonsLayout::RefreshButtonPositions(std::span<const Ref<RectTransform>> buttonTransforms,
                                               float firstButtonPositionY, float buttonSeparationY,
                                               int currentSection)
{
    float y = firstButtonPositionY;
    for (const Ref<RectTransform>& entry : buttonTransforms)
    {
        RectTransform* rect = entry.Get();
        if (rect == nullptr)
        {
            continue;
        }
        GameObject& object = rect->GetGameObject();
        if (const SectionButton* section = object.GetComponent<SectionButton>())
        {
            object.SetActive(section->Section() != currentSection);
        }
        // Tests the object's own flag, so the column can be laid out while its parent is inactive.
        if (!object.ActiveSelf())
        {
            continue;
        }
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
        // Reached only by placed entries: from 200 with a step of -80, the second visible button
        // lands at 120 even if a hidden one stands between.
        y += buttonSeparationY;
    }
}

} // namespace tw
