#pragma once

#include "platform/core/Ref.h"

#include <span>

namespace tw
{

class RectTransform;

// Stacks a column of menu buttons: from firstButtonPositionY, each active entry one separation on
// from the last; inactive entries leave no gap. An entry that is a SectionButton is first shown
// only when it leads to another section than the level select's.
class MenuButtonsLayout
{
public:
    static void RefreshButtonPositions(std::span<const Ref<RectTransform>> buttonTransforms,
                                       float firstButtonPositionY, float buttonSeparationY);
};

} // namespace tw
