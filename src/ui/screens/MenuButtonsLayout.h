#pragma once

#include "platform/core/Ref.h"

#include <span>

namespace tw
{

class RectTransform;

// Lays out a column of menu buttons, top to bottom. A rectangle that carries a SectionButton is
// first shown only when its section differs from `currentSection` (the section being played);
// every rectangle then active is placed at (its x, y), starting at `firstButtonPositionY` and
// advancing by `buttonSeparationY`, so hidden entries leave no gap. Unset entries are skipped.
class MenuButtonsLayout
{
public:
    static void RefreshButtonPositions(std::span<const Ref<RectTransform>> buttonTransforms,
                                       float firstButtonPositionY, float buttonSeparationY,
                                       int currentSection);
};

} // namespace tw
