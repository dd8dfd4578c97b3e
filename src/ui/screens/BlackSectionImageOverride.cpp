/*
 * Switches an image's override sprite on or off by the section of the current level. Awake finds
 * the image and subscribes to level init; RefreshImage does the choosing and can be called at any
 * time, as it does nothing without an image.
 */
#include "ui/screens/BlackSectionImageOverride.h"

#include "data/GameData.h"
#include "game/GameController.h"
#include "level/Level.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"

namespace tw
{

void BlackSectionImageOverride::Describe(TypeDescriptor<BlackSectionImageOverride>& d)
{
    d.Field("m_overrideSprite", &BlackSectionImageOverride::m_overrideSprite);
}

void BlackSectionImageOverride::Awake()
{
    m_image = GetGameObject().GetComponent<Image>();
    if (!m_image)
    {
        Log::Error(
            Concat(GetGameObject().Name(), ": BlackSectionImageOverride needs a UI image on its object"));
        // Without an image there is no subscription either.
        return;
    }
    m_levelInit = Level::OnLevelInit.Subscribe([this](Level&) { RefreshImage(); });
    RefreshImage();
}

void BlackSectionImageOverride::RefreshImage()
{
    Image* image = m_image.Get();
    if (!image)
    {
        return;
    }
    const GameController* controller = GameController::Instance();
    const LevelData* level = controller ? controller->CurrentLevelData() : nullptr;
    const bool black = level && GameData::SectionFromLevel(level) == GameData::SECTION::BLACK;
    // Null removes the override and the image's own sprite shows again, so no default has to be
    // stored.
    image->SetOverrideSprite(black ? m_overrideSprite.Resolve(&GetGameObject()) : nullptr);
}

} // namespace tw
