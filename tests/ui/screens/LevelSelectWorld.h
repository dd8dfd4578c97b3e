#pragma once

// The real game booted in a test world (the UI from its template, the shipped content, a fresh
// settings store), for the level select's tests. The device class is known from the start, so the
// first-launch gate does not hold the pages, unless a test asks for it.

#include "data/GameData.h"
#include "data/LevelAreaData.h"
#include "data/PlayerProgress.h"
#include "device/EquivalentDevice.h"
#include "game/GameController.h"
#include "platform/i18n/Localization.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/store/SettingsStore.h"
#include "support/GameStateGuard.h"
#include "support/LogCapture.h"
#include "ui/UIController.h"
#include "ui/UITestWorld.h"
#include "ui/screens/CompanySplashScreen.h"
#include "ui/screens/LevelAreaUI.h"
#include "ui/screens/LevelSelectScreen.h"
#include "ui/screens/LevelSelectScreenProgress.h"

#include <gtest/gtest.h>
#include <memory>
#include <string_view>

namespace tw::test
{

class LevelSelectWorld
{
public:
    static constexpr float FRAME = UITestWorld::FRAME;

    explicit LevelSelectWorld(bool deviceKnown = true)
    {
        SettingsStore::Install(std::make_unique<SettingsStore>());
        Localization::Instance().LoadFolder("Localisation");
        Localization::Instance().SetLanguage("English");
        EquivalentDevice::Reset();
        LevelSelectScreenProgress::ResetCompletedOnceThisRun();
        if (deviceKnown)
        {
            EquivalentDevice::SetDevice(EquivalentDevice::IPHONE6);
        }
        ui.world.AddSystem(&physics);
    }
    ~LevelSelectWorld()
    {
        UITestWorld::DestroyWithNotifications(ui.world);
        EquivalentDevice::Reset();
        LevelSelectScreenProgress::ResetCompletedOnceThisRun();
    }
    LevelSelectWorld(const LevelSelectWorld&) = delete;
    LevelSelectWorld& operator=(const LevelSelectWorld&) = delete;

    // Boots the game until its first screen; false when it does not get there.
    bool Boot()
    {
        auto* controller = ui.world.CreateObject("GameController")->AddComponent<GameController>();
        for (int frame = 0; frame < 30 && !controller->ShownFirstScreen(); ++frame)
        {
            ui.world.Step(FRAME);
        }
        game = controller;
        if (!controller->ShownFirstScreen() || !Controller() || !Screen())
        {
            return false;
        }
        // Leave the splash at once, so its timer does not take the UI away later in the test.
        if (auto* splash = dynamic_cast<CompanySplashScreen*>(
                Controller()->FindScreen(UIController::ScreenType::CompanySplash)))
        {
            splash->Skip();
        }
        Run(UIController::DEFAULT_SCREEN_TRANSITION_DURATION + 0.1f);
        return Controller()->CurrentScreen() == UIController::ScreenType::SectionSelect;
    }

    UIController* Controller() const { return game ? game->GetUIController() : nullptr; }
    LevelSelectScreen* Screen() const { return LevelSelectScreen::Find(); }
    PlayerProgress& Progress() const { return *game->GetGameData()->GetPlayerProgress(); }
    GameData& Data() const { return *game->GetGameData(); }

    // Shows the level select of a section and runs `seconds` of frames.
    void ShowLevelSelect(GameData::SECTION section = GameData::SECTION::ORIGINAL, float seconds = 1.0f)
    {
        Screen()->SetSection(section);
        Controller()->ShowScreen(UIController::ScreenType::LevelSelect);
        Run(seconds);
    }
    LevelAreaUI* Page(int index) const
    {
        const auto& pages = Screen()->Pages();
        return index >= 0 && index < static_cast<int>(pages.size()) ? pages[static_cast<size_t>(index)].Get()
                                                                    : nullptr;
    }
    void Run(float seconds) { ui.Run(seconds); }

    // Completes a level of the shipped content with `timeLeft` seconds, as the end of a play does.
    void Complete(int area, int slot, float timeLeft)
    {
        LevelData* level = Data().Areas()[static_cast<size_t>(area)]->Levels()[static_cast<size_t>(slot)];
        Progress().HandleOnLevelEnd(level, timeLeft);
    }

    GameStateGuard guard;
    LogCapture log;
    UITestWorld ui;
    PhysicsSystem physics{ui.world};
    GameController* game = nullptr;
};

} // namespace tw::test
