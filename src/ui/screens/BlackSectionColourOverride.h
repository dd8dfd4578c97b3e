#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

class Graphic;

// Recolours the UI graphic on its object while a BLACK-section level is the current one: the
// graphic's authored colour is kept at creation and comes back for every other level. Refreshed
// at creation and on every Level::OnLevelInit.
class BlackSectionColourOverride : public Component
{
public:
    static void Describe(TypeDescriptor<BlackSectionColourOverride>& d);

    void Awake() override;
    void RefreshColour();

private:
    Color m_overrideColour{1.0f, 1.0f, 1.0f, 1.0f};
    Color m_defaultColour{0.0f, 0.0f, 0.0f, 1.0f};
    Ref<Graphic> m_graphic;
    ScopedConnection m_levelInit;
};

} // namespace tw
