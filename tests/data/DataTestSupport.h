#pragma once

#include "data/DataTypes.h"
#include "data/GameData.h"
#include "data/LevelAreaData.h"
#include "data/LevelData.h"
#include "data/PlayerProgress.h"
#include "data/SceneData.h"
#include "platform/core/World.h"
#include "platform/i18n/Localization.h"
#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <memory>

namespace tw::test
{

// A fresh in-memory settings store for every test, the English term table, and the data types
// registered. Install a store with values before calling MakeGameData to start from stored progress.
class DataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterDataTypes();
        SettingsStore::Install(std::make_unique<SettingsStore>());
        Localization::Instance().LoadFolder("Localisation");
        Localization::Instance().SetLanguage("English");
    }
    void TearDown() override { SettingsStore::Install(nullptr); }

    static SettingsStore& Store() { return SettingsStore::Current(); }

    // The game data built from the real content, as boot creates it.
    GameData& MakeGameData()
    {
        m_gameData = world.CreateObject("GameController")->AddComponent<GameData>();
        return *m_gameData;
    }
    GameData& Data() { return *m_gameData; }
    LevelAreaData& Area(int globalIndex) { return *m_gameData->Areas().at(static_cast<size_t>(globalIndex)); }
    LevelData& LevelAt(int globalArea, int slot)
    {
        return *Area(globalArea).Levels()[static_cast<size_t>(slot)];
    }

    // A play of the level ending with this much time left, through the progress as the level end
    // reaches it.
    void Complete(int globalArea, int slot, float timeLeft)
    {
        m_gameData->GetPlayerProgress()->HandleOnLevelEnd(&LevelAt(globalArea, slot), timeLeft);
    }
    float GoldTime(int globalArea, int slot)
    {
        return LevelAt(globalArea, slot).GetSceneData()->GoldTimeLimit();
    }
    float SilverTime(int globalArea, int slot)
    {
        return LevelAt(globalArea, slot).GetSceneData()->SilverTimeLimit();
    }
    float BronzeTime(int globalArea, int slot)
    {
        return LevelAt(globalArea, slot).GetSceneData()->BronzeTimeLimit();
    }
    // Slots 0 to 4 of an area with exactly the silver limit left.
    void CompleteArea(int globalArea)
    {
        for (int slot = 0; slot <= LevelAreaData::BOSS_LEVEL_INDEX; ++slot)
        {
            Complete(globalArea, slot, SilverTime(globalArea, slot));
        }
    }

    World world;

private:
    GameData* m_gameData = nullptr;
};

} // namespace tw::test
