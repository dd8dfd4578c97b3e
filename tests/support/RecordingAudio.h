#pragma once

// A silent audio service that records what was played, with every sound group of the catalogue
// (the level groups and the game-wide ones) on a short silent clip, for tests of game code that
// plays sounds. Header-only: only test executables that link the game include it.

#include "game/SRResources.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/NullAudioBackend.h"

#include <memory>
#include <string>

namespace tw::test
{

inline std::unique_ptr<AudioService> MakeRecordingAudio(NullAudioBackend*& backend)
{
    auto owned =
        std::make_unique<NullAudioBackend>(AudioService::DEFAULT_SOUND_VOICES + AudioService::MUSIC_VOICES);
    backend = owned.get();
    auto service = std::make_unique<AudioService>(std::move(owned));
    AudioClip clip;
    clip.sampleRate = 44100;
    clip.channels = 1;
    clip.samples.assign(441, 0);
    service->AddClip("Clips/Test", clip);
    // Level audio builds groups from their descriptors, whose clips must then exist already.
    for (const ResourceEntry& entry : SRResources::Templates::Audio::Clips::Entries())
    {
        service->AddClip(std::string(entry.Path()), clip);
    }
    for (const auto& groups : {SRResources::Templates::Audio::SoundGroups::Entries(),
                               SRResources::Templates::Audio::AudioManagerGroups::Entries()})
    {
        for (const ResourceEntry& group : groups)
        {
            SoundGroupDesc desc;
            desc.name = std::string(group.Name());
            desc.clips = {"Clips/Test"};
            desc.voiceLimit = 8;
            service->CreateGroup(desc);
        }
    }
    return service;
}

} // namespace tw::test
