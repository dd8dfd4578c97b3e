#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

class GameObject;

// The high-contrast cue of a RED or BLUE control: m_outline (a ring or rounded outline drawn
// around the control, authored in its template) is shown exactly while the player's high-contrast
// switch is on (AccessibilitySettings). The control keeps its stripes or dots either way. To give
// a control the cue, add an "Outline" child with a UIShape border (UILook::TEXT, a few units wide,
// a little outside the control) and this component pointing at it:
//
//     { "type": "HighContrastOutline", "fields": { "m_outline": { "ref": 42 } } }
class HighContrastOutline : public Component
{
public:
    static void Describe(TypeDescriptor<HighContrastOutline>& d);

    void Awake() override;
    void Refresh();

private:
    Ref<GameObject> m_outline;
    ScopedConnection m_changed;
};

} // namespace tw
