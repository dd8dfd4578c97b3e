#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

#include <vector>

namespace tw
{

class RectTransform;

// The level select's menu column (section switches, settings, info, event, achievements), top to
// bottom. Show lays it out: the section switches for the section already shown and the
// achievements entry while the game has no achievements view are left out without a gap.
class LevelSelectMenuButtons : public Component
{
public:
    static void Describe(TypeDescriptor<LevelSelectMenuButtons>& d);

    void Awake() override;
    void Show();

    float FirstButtonPositionY() const { return m_firstButtonPositionY; }
    float ButtonSeparationY() const { return m_buttonSeparationY; }

private:
    std::vector<Ref<RectTransform>> m_buttonTransforms;
    Ref<RectTransform> m_achievementsButton;
    Ref<RectTransform> m_signoutButton;
    float m_firstButtonPositionY = 0.0f;
    float m_buttonSeparationY = 0.0f;
};

} // namespace tw
