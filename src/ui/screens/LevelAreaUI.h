#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

#include <vector>

namespace tw
{

class AreaLevelButton;
class LevelAreaData;
class RectTransform;
class UIPolyline;

// One page of the level select: the six level buttons of one area, in slot order (the sixth is
// the gold level). The first page is authored in the screen; the others are copies of it that
// Init stacks upwards, page i one page size above page i - 1.
class LevelAreaUI : public Component
{
public:
    static constexpr int NUM_BUTTONS = 6;

    static void Describe(TypeDescriptor<LevelAreaUI>& d);

    // Re-parents the page beside `sourceTransform`, `yOffset` above it, with its size and scale, and
    // gives the buttons the area's levels. A null area (content missing) leaves the buttons empty.
    void Init(LevelAreaData* areaData, UIPolyline* goldLine, const RectTransform& sourceTransform,
              float yOffset);
    void Refresh(LevelAreaData* areaData);
    void Show(bool visible);
    void ShowGold();

    const std::vector<Ref<AreaLevelButton>>& LevelButtons() const { return m_levelButtons; }
    LevelAreaData* Area() const { return m_area; }

private:
    std::vector<Ref<AreaLevelButton>> m_levelButtons; // authored, exactly six
    LevelAreaData* m_area = nullptr;
    const LevelAreaData* m_reportedArea = nullptr; // the last area logged for lacking levels
};

} // namespace tw
