/*
 * Chooses between two colours by the section of the current level. Awake stores the graphic's own
 * colour, and RefreshColour then applies one of the two, at once and at each level init.
 */
#include "ui/screens/BlackSectionColourOverride.h"

#include "data/GameData.h"
#include "game/GameController.h"
#include "level/Level.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"

namespace tw
{

void BlackSectionColourOverride::Describe(TypeDescriptor<BlackSectionColourOverride>& d)
{
    d.Field("m_overrideColour", &BlackSectionColourOverride::m_overrideColour);
}

void BlackSectionColourOverride::Awake()
{
    m_graphic = GetGameObject().GetComponent<Graphic>();
    if (!m_graphic)
    {
        Log::Error(
            Concat(GetGameObject().Name(), ": BlackSectionColourOverride needs a UI graphic on its object"));
        return;
    }
    // Must be read before the first RefreshColour, which may overwrite it with the override
    // colour.
    m_defaultColour = m_graphic->GetColor();
    m_levelInit = Level::OnLevelInit.Subscribe([this](Level&) { RefreshColour(); });
    // A level may already be current when this object is created.
    RefreshColour();
}

void BlackSectionColourOverride::RefreshColour()
{
    Graphic* graphic = m_graphic.Get();
    if (!graphic)
    {
        return;
    }
    const GameController* controller = GameController::Instance();
    const LevelData* level = controller ? controller->CurrentLevelData() : nullptr;
    // No controller or no current level counts as not BLACK, so the default colour is used.
    const bool black = level && GameData::SectionFromLevel(level) == GameData::SECTION::BLACK;
    graphic->SetColor(black ? m_overrideColour : m_defaultColour);
}

} // namespace tw
