// Audio budgets: the CPU cost of mixing a busy level, and heap allocations in the per-frame
// audio calls (global operator new is replaced here to count them).
//
//   audio_mix_cpu_ratio          CPU seconds to mix one second of audio (goal < 0.02)
//   audio_allocations_per_frame  allocations per frame in steady state (goal 0)

#include "bench/support/CpuClock.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "platform/core/Log.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace
{

// Plays a dense mix of looping and one-shot sounds over music through the audio service on an
// OpenAL loopback device, and reports what its frames cost. The replaced global allocation
// functions feed one counter for the whole process. BusyLevel::Start builds the clips, groups and
// playlist and must succeed before Frame runs; each Frame then starts sounds, moves mixer
// parameters, updates the service and pulls one frame of samples. The main function runs Frame in
// three stretches, for warm-up, processor time and allocations, so the two figures come from
// separate frames.
std::atomic<long long> s_allocations{0};

} // namespace

void* operator new(std::size_t size)
{
    ++s_allocations;
    // malloc may return null for zero bytes, which would look like a failure here, so a zero size
    // asks for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size))
    {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    // Forwarding leaves the counting to the scalar form; a second increment here would count each
    // array twice.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++s_allocations;
    // Failure returns null instead of throwing, as the nothrow form must.
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* p) noexcept
{
    // Memory from the replaced new forms comes from malloc, so each delete form has to end in
    // free.
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{

constexpr int RATE = 44100;
// 44100 / 60 = 735 sample frames, exactly the 1/60 s that Frame() passes to Update, so mixed audio
// and service time advance together.
constexpr int FRAME_SAMPLES = RATE / 60;
constexpr int GROUPS = 8;

// A soft two-partial tone; half the clips at 22.05 kHz so the mixer resamples them too.
tw::AudioClip Tone(double hz, int sampleRate, double seconds, int channels = 1)
{
    tw::AudioClip clip;
    clip.sampleRate = sampleRate;
    clip.channels = channels;
    const int frames = static_cast<int>(seconds * sampleRate);
    for (int i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / sampleRate;
        const double v = 0.3 * std::sin(6.283185307 * hz * t) + 0.1 * std::sin(6.283185307 * 2.01 * hz * t);
        for (int c = 0; c < channels; ++c)
        {
            // The partials peak at 0.3 + 0.1 = 0.4 at most, about 13107 after scaling, so the cast
            // stays inside 16 bits. Channels are interleaved and identical.
            clip.samples.push_back(static_cast<std::int16_t>(v * 32767.0));
        }
    }
    return clip;
}

struct BusyLevel
{
    // Not owned: the service owns the backend, so this pointer is good only as long as audio
    // lives.
    tw::OpenALAudioBackend* backend = nullptr;
    std::unique_ptr<tw::AudioService> audio;
    std::vector<std::string> groupNames;
    std::vector<float> output = std::vector<float>(FRAME_SAMPLES * 2);
    int frame = 0;

    bool Start()
    {
        tw::OpenALAudioBackend::Options options;
        options.forceLoopback = true;
        options.renderOnAdvance = false;
        options.loopbackSampleRate = RATE;
        options.voiceCount = tw::AudioService::DEFAULT_SOUND_VOICES + tw::AudioService::MUSIC_VOICES;
        auto created = tw::OpenALAudioBackend::Create(options);
        if (created == nullptr)
        {
            return false;
        }
        // Taken before the move below, which leaves created empty.
        backend = created.get();
        audio = std::make_unique<tw::AudioService>(std::move(created));
        for (int g = 0; g < GROUPS; ++g)
        {
            const std::string clip = "Bench/Tone" + std::to_string(g);
            // Even groups get 66150 samples at 44100 Hz, odd ones 33075 at 22050 Hz, both lasting
            // 1.5 s.
            audio->AddClip(clip, Tone(220.0 * (1.0 + 0.25 * g), g % 2 == 0 ? RATE : RATE / 2, 1.5));
            tw::SoundGroupDesc desc;
            desc.name = "Group" + std::to_string(g);
            desc.clips = {clip};
            desc.bus = g < 6 ? "LevelFx" : "SFX";
            desc.volume = 0.1f;
            desc.pitchVariation = 0.05f;
            desc.voiceLimit = 6;
            desc.loop = g < 4; // half loop (fans, magnets), half are one-shots (collisions)
            audio->CreateGroup(desc);
            // Kept so that Frame() can pass a ready string and adds no allocation of its own by
            // building names.
            groupNames.push_back(desc.name);
        }
        audio->AddClip("Music/Track", Tone(110.0, 32000, 4.0, 2));
        audio->Playlist().AddPlaylist("Music", {"Music/Track"});
        audio->Playlist().Play("Music");
        // Fill every voice before measuring.
        for (int i = 0; i < 40; ++i)
        {
            // 40 requests over 8 groups make five for each, one below the voiceLimit of 6.
            audio->PlaySound(groupNames[static_cast<std::size_t>(i % GROUPS)]);
        }
        return true;
    }

    // One frame of a busy level: a few new sounds, the slow-motion pitch and a fade moving, and
    // one frame of audio mixed.
    void Frame()
    {
        const double t = frame / 60.0;
        // Takes the one-shot groups 4 to 7 in turn, so each is asked for 15 times a second. With
        // 1.5 s clips that is far more overlap than a voiceLimit of 6 allows, which keeps the
        // limit handling at work too.
        audio->PlaySound(groupNames[static_cast<std::size_t>(4 + frame % 4)], 0.8f);
        if (frame % 3 == 0)
        {
            // Multiples of 3 taken modulo 4 run 0, 3, 2, 1, so all four looping groups get their
            // turn, at pitches from 1.0 to 1.4.
            audio->PlaySound(groupNames[static_cast<std::size_t>(frame % 4)], 1.0f,
                             1.0f + 0.1f * (frame % 5));
        }
        if (frame % 20 == 0)
        {
            audio->PlaySound(groupNames[0], 1.0f, std::nullopt, 0.25f);
        }
        // The sines keep this between 0.5 and 1.0, LevelFxVolume between -12 and 0 and MusicVolume
        // between -6 and 0, with new values nearly every frame.
        audio->SetMixerParameter("LevelFxPitch", static_cast<float>(0.75 + 0.25 * std::sin(t)));
        audio->SetMixerParameter("LevelFxVolume", static_cast<float>(-6.0 + 6.0 * std::sin(0.5 * t)));
        audio->SetMixerParameter("MusicVolume", static_cast<float>(-3.0 + 3.0 * std::cos(0.3 * t)));
        audio->Update(1.0 / 60.0);
        backend->Render(output.data(), FRAME_SAMPLES);
        ++frame;
    }
};

} // namespace

int main()
{
    tw::Log::SetLevel(tw::LogLevel::Warning);
    BusyLevel level;
    if (!level.Start())
    {
        std::fprintf(stderr, "bench_audio: no OpenAL loopback device\n");
        return 1;
    }
    // Two seconds of frames, so that first-time work falls outside both measurements.
    for (int i = 0; i < 120; ++i)
    {
        level.Frame();
    }

    constexpr int MIX_SECONDS = 10;
    int busy = 0;
    const double cpuStart = tw::bench::ProcessCpuSeconds();
    for (int i = 0; i < MIX_SECONDS * 60; ++i)
    {
        level.Frame();
        busy += level.audio->ActiveVoiceCount();
    }
    const double cpu = tw::bench::ProcessCpuSeconds() - cpuStart;
    // The 600 frames hold 10 s of audio, so 0.2 s of processor time would print 0.02. The time
    // covers the whole of Frame(), starting sounds and updating included, not the mixing alone.
    std::printf("audio_mix_cpu_ratio %.5f\n", cpu / MIX_SECONDS);
    std::printf("audio_mix_mean_busy_voices %.1f\n", static_cast<double>(busy) / (MIX_SECONDS * 60));

    constexpr int COUNTED_FRAMES = 600;
    // Read after the prints above, so their allocations stay out of the count.
    const long long before = s_allocations.load();
    for (int i = 0; i < COUNTED_FRAMES; ++i)
    {
        level.Frame();
    }
    const long long allocations = s_allocations.load() - before;
    std::printf("audio_allocations_per_frame %.3f\n", static_cast<double>(allocations) / COUNTED_FRAMES);
    return 0;
}
