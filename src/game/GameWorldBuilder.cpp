/*
 * Assembles the systems of a world and takes them apart again. Build creates them in frame order,
 * adds them to the world and returns them in a GameSystems, which owns them while the world is
 * given raw pointers. Input and gestures are also installed as the current instances, so teardown
 * has to undo two kinds of registration. The builder's setters just store choices until Build
 * reads them, and the world must outlive both the builder and the result.
 */
#include "game/GameWorldBuilder.h"

#include "game/SRLayers.h"
#include "game/SRResources.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundGroupLoader.h"
#include "platform/core/World.h"
#include "platform/input/GestureDispatcher.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenService.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace tw
{

GameSystems::GameSystems() = default;
GameSystems::GameSystems(GameSystems&&) noexcept = default;

GameSystems::~GameSystems()
{
    // A default-built holder, or one that was Reset, has no world and so nothing to take down.
    if (world == nullptr)
    {
        return;
    }
    world->DestroyAllObjects();
    if (audio)
    {
        // AddSystem was given a raw pointer, so the system leaves the world before its owner frees
        // it; the other order would leave a dangling pointer there.
        world->RemoveSystem(audio.get());
        audio.reset();
    }
    if (ui)
    {
        world->RemoveSystem(ui.get());
        ui.reset();
    }
    physics.reset(); // it leaves the world itself
    if (gestures)
    {
        world->RemoveSystem(gestures.get());
        // Uninstalled only if it is still the current one: another world built later may have
        // installed its own dispatcher, which must stay.
        if (&GestureDispatcher::Current() == gestures.get())
        {
            GestureDispatcher::Install(nullptr);
        }
        gestures.reset();
    }
    if (input)
    {
        world->RemoveSystem(input.get());
        if (&InputSystem::Current() == input.get())
        {
            InputSystem::Install(nullptr);
        }
        input.reset();
    }
    if (tweens)
    {
        world->RemoveSystem(tweens.get());
        tweens.reset();
    }
}

void GameSystems::Reset()
{
    // The moved-to copy tears down in order as it goes out of scope; this one keeps nothing.
    GameSystems doomed(std::move(*this));
    // A defaulted move copies a raw pointer and leaves the source's value alone, so it is cleared
    // by hand. Otherwise this object's destructor would destroy the world's objects a second time.
    world = nullptr;
}

GameWorldBuilder::GameWorldBuilder(World& world) : m_world(world) {}

GameWorldBuilder::~GameWorldBuilder() = default;

GameWorldBuilder& GameWorldBuilder::Headless(bool headless)
{
    m_headless = headless;
    return *this;
}

GameWorldBuilder& GameWorldBuilder::AfterInput(std::function<void(World&, InputSystem&)> hook)
{
    m_afterInput = std::move(hook);
    return *this;
}

GameWorldBuilder& GameWorldBuilder::Audio(std::unique_ptr<AudioService> service)
{
    m_audio = std::move(service);
    return *this;
}

GameSystems GameWorldBuilder::Build()
{
    GameSystems systems;
    systems.world = &m_world;

    systems.tweens = std::make_unique<TweenSystem>(TweenService::Instance());
    m_world.AddSystem(systems.tweens.get());

    systems.input = std::make_unique<InputSystem>();
    InputSystem::Install(systems.input.get());
    m_world.AddSystem(systems.input.get());
    systems.gestures = std::make_unique<GestureDispatcher>();
    GestureDispatcher::Install(systems.gestures.get());
    m_world.AddSystem(systems.gestures.get());
    // The hook runs while just tweens, input and gestures are in the world, so a system it adds
    // lands between those and physics.
    if (m_afterInput)
    {
        m_afterInput(m_world, *systems.input);
    }

    systems.physics = std::make_unique<PhysicsSystem>(m_world);
    const int clickable = SRLayers::Clickable().Number();
    // The loop covers the clickable layer's pairing with itself too, so two click boxes that
    // overlap do not collide either.
    for (int layer = 0; layer < GameObject::NUM_LAYERS; ++layer)
    {
        systems.physics->Physics().IgnoreLayerCollision(clickable, layer);
    }

    systems.ui = std::make_unique<UISystem>();
    m_world.AddSystem(systems.ui.get());

    // The move empties m_audio, so a second Build on the same builder would create its own
    // service.
    std::unique_ptr<AudioService> audio = std::move(m_audio);
    if (!audio)
    {
        // The silent backend gets as many voices as sounds and music need together.
        audio = std::make_unique<AudioService>(
            m_headless ? std::unique_ptr<AudioBackend>(std::make_unique<NullAudioBackend>(
                             AudioService::DEFAULT_SOUND_VOICES + AudioService::MUSIC_VOICES))
                       : AudioService::CreateDefaultBackend());
        const auto& roots = AssetDatabase::Instance().Roots();
        // The service takes its asset root from the second entry, while the sound groups below
        // come from the first. With a single root the service keeps the asset root it started
        // with.
        if (roots.size() > 1)
        {
            audio->SetAssetRoot(roots[1]);
        }
        // The game-wide sound groups; a level's own groups come and go with the level.
        if (!roots.empty())
        {
            for (const auto& group :
                 SoundGroupLoader::LoadFolder(roots[0] / "Templates/Audio/AudioManagerGroups"))
            {
                audio->CreateGroup(group);
            }
        }
        AddMusicAndVolumes(*audio);
    }
    systems.audio = std::make_unique<AudioSystem>(std::move(audio));
    m_world.AddSystem(systems.audio.get());
    return systems;
}

void GameWorldBuilder::AddMusicAndVolumes(AudioService& audio)
{
    std::vector<std::string> music;
    for (const auto& entry : SRResources::Music::Entries())
    {
        music.emplace_back(entry.Path());
    }
    audio.Playlist().AddPlaylist("Music", music);
    // The player's volumes (the settings popup stores them) reach the mixer from the start.
    for (const char* parameter : {"MusicVolume", "SFXVolume"})
    {
        const float db = SettingsStore::Current().GetFloat(parameter, 0.0f);
        // The finite check comes first because a NaN passes through std::clamp unchanged. A stored
        // 6 dB becomes 0, a value under SILENT_DB is raised to it, and NaN or infinity becomes 0.
        audio.SetMixerParameter(parameter,
                                std::isfinite(db) ? std::clamp(db, AudioService::SILENT_DB, 0.0f) : 0.0f);
    }
}

} // namespace tw
