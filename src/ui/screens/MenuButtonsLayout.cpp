#include "ui/screens/MenuButtonsLayout.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "ui/screens/SectionButton.h"

namespace tw
{

void MenuButtonsLayout::RefreshButtonPositions(std::span<const Ref<RectTransform>> buttonTransforms,
                                               float firstButtonPositionY, float buttonSeparationY)
{
    float y = firstButtonPositionY;
    for (const Ref<RectTransform>& ref : buttonTransforms)
    {
        RectTransform* rect = ref.Get();
        if (!rect)
        {
            continue;
        }
        if (SectionButton* section = rect->GetGameObject().GetComponent<SectionButton>())
        {
            section->ShowIfNotForCurrentSection();
        }
        if (rect->GetGameObject().ActiveSelf())
        {
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
            y += buttonSeparationY;
        }
    }
}

} // namespace tw
