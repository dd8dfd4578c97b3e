/*
 * Keeps one file-wide pointer to the service of the system built last, which Current() hands out
 * until that system is destroyed.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioService.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/World.h"

namespace tw
{

namespace
{
AudioService* s_current = nullptr;
} // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioService> service) : m_service(std::move(service))
{
    s_current = m_service.get();
}

AudioSystem::~AudioSystem()
{
    // A system built later may have taken over the pointer, which must then stay.
    if (s_current == m_service.get())
    {
        s_current = nullptr;
    }
}

AudioService& AudioSystem::Current()
{
    if (s_current)
    {
        return *s_current;
    }
    // Built on first need and then shared by later callers.
    static AudioService s_silent(
        std::make_unique<NullAudioBackend>(AudioService::DEFAULT_SOUND_VOICES + AudioService::MUSIC_VOICES));
    return s_silent;
}

void AudioSystem::LateFrame(World& world)
{
    m_service->Update(world.Clock().unscaledDeltaTime);
}

} // namespace tw
