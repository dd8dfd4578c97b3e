// Exact checks of what reaches the output: everything here renders through OpenAL Soft's
// loopback device at 44.1 kHz with float output and no limiter, and reads the samples back.

#include "AudioTestClips.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tw
{
namespace
{

constexpr int RATE = 44100;

class AudioLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OpenALAudioBackend::Options options;
        options.forceLoopback = true;
        options.renderOnAdvance = false;
        options.loopbackSampleRate = RATE;
        options.voiceCount = AudioService::DEFAULT_SOUND_VOICES + AudioService::MUSIC_VOICES;
        auto backend = OpenALAudioBackend::Create(options);
        ASSERT_NE(backend, nullptr);
        m_backend = backend.get();
        m_audio = std::make_unique<AudioService>(std::move(backend));
        // One level-less reference: a full-scale-ish constant clip of one second.
        ASSERT_TRUE(m_audio->AddClip("Test/Level", test::ConstantClip(0.5f, RATE)));
    }

    SoundGroupDesc Group(std::string name, std::string bus = "SFX", float volume = 1.0f, float pitch = 1.0f)
    {
        SoundGroupDesc desc;
        desc.name = std::move(name);
        desc.clips = {"Test/Level"};
        desc.bus = std::move(bus);
        desc.volume = volume;
        desc.pitch = pitch;
        desc.voiceLimit = 32;
        return desc;
    }

    // Renders `frames` frames and returns the left channel.
    std::vector<float> Render(int frames)
    {
        std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
        m_backend->Render(stereo.data(), frames);
        std::vector<float> left(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i)
        {
            left[static_cast<std::size_t>(i)] = stereo[static_cast<std::size_t>(2 * i)];
            EXPECT_FLOAT_EQ(stereo[static_cast<std::size_t>(2 * i)],
                            stereo[static_cast<std::size_t>(2 * i + 1)]);
        }
        return left;
    }

    // The level of a steady stretch (after the mixer's short gain ramps have settled).
    float SteadyLevel(int frames = 2048)
    {
        const std::vector<float> out = Render(frames);
        return out.back();
    }

    // Frames until the output falls below half of `level` (the sound's length).
    int LengthUntilSilent(float level, int limit)
    {
        int length = 0;
        while (length < limit)
        {
            const std::vector<float> out = Render(256);
            for (float s : out)
            {
                if (std::fabs(s) < 0.5f * level)
                {
                    return length;
                }
                ++length;
            }
        }
        return length;
    }

    float Reference()
    {
        m_audio->CreateGroup(Group("Reference"));
        m_audio->PlaySound("Reference");
        const float level = SteadyLevel();
        m_audio->StopSound("Reference");
        Render(512);
        return level;
    }

    OpenALAudioBackend* m_backend = nullptr;
    std::unique_ptr<AudioService> m_audio;
};

TEST_F(AudioLoopback, GroupPlaysAtTheVolumeAndPitchAsked)
{
    const float unit = Reference();
    ASSERT_GT(unit, 0.1f);

    ASSERT_TRUE(m_audio->CreateGroup(Group("Quiet", "SFX", 0.5f)));
    m_audio->PlaySound("Quiet", 0.8f);
    EXPECT_NEAR(SteadyLevel(), 0.4f * unit, 1e-4f);
    m_audio->StopSound("Quiet");
    Render(512);

    struct Case
    {
        float groupPitch;
        std::optional<float> asked;
        int expectedFrames;
    };
    const Case cases[] = {{1.0f, std::nullopt, RATE},
                          {1.0f, 2.0f, RATE / 2},
                          {0.5f, std::nullopt, 2 * RATE},
                          {0.5f, 1.25f, static_cast<int>(RATE / 1.25f)}};
    for (const Case& c : cases)
    {
        ASSERT_TRUE(m_audio->CreateGroup(Group("Pitched", "SFX", 1.0f, c.groupPitch)));
        m_audio->PlaySound("Pitched", 1.0f, c.asked);
        EXPECT_NEAR(LengthUntilSilent(unit, 4 * RATE), c.expectedFrames, 4) << "group pitch " << c.groupPitch;
        Render(256);
    }
}

TEST_F(AudioLoopback, BusVolumeInDecibelsReachesEveryVoiceRoutedThroughIt)
{
    const float unit = Reference();
    ASSERT_TRUE(m_audio->CreateGroup(Group("FxA", "LevelFx", 0.5f)));
    ASSERT_TRUE(m_audio->CreateGroup(Group("FxB", "LevelFx", 0.25f)));
    ASSERT_TRUE(m_audio->CreateGroup(Group("Ui", "SFX", 0.125f)));
    m_audio->PlaySound("FxA");
    m_audio->PlaySound("FxB");
    m_audio->PlaySound("Ui");
    EXPECT_NEAR(SteadyLevel(), (0.5f + 0.25f + 0.125f) * unit, 1e-4f);

    // Already-playing voices follow the bus; the voice on another bus does not.
    ASSERT_TRUE(m_audio->SetMixerParameter("LevelFxVolume", -6.0f));
    const float minus6 = std::pow(10.0f, -6.0f / 20.0f);
    EXPECT_NEAR(SteadyLevel(), ((0.5f + 0.25f) * minus6 + 0.125f) * unit, 1e-4f);

    // A parent bus scales its children too: SFX carries LevelFx.
    ASSERT_TRUE(m_audio->SetMixerParameter("SFXVolume", -12.0f));
    const float minus12 = std::pow(10.0f, -12.0f / 20.0f);
    EXPECT_NEAR(SteadyLevel(), ((0.5f + 0.25f) * minus6 + 0.125f) * minus12 * unit, 1e-4f);

    ASSERT_TRUE(m_audio->SetMixerParameter("SFXVolume", 0.0f));
    ASSERT_TRUE(m_audio->SetMixerParameter("LevelFxVolume", AudioService::SILENT_DB));
    EXPECT_NEAR(SteadyLevel(), 0.125f * unit, 1e-5f);

    // A voice started while the bus is down starts down.
    ASSERT_TRUE(m_audio->SetMixerParameter("LevelFxVolume", -20.0f));
    m_audio->StopAllSounds();
    m_audio->PlaySound("FxA");
    m_audio->PlaySound("FxB");
    EXPECT_NEAR(SteadyLevel(), (0.5f + 0.25f) * 0.1f * unit, 1e-4f);
}

TEST_F(AudioLoopback, BusPitchReachesVoicesAlreadyPlaying)
{
    const float unit = Reference();
    ASSERT_TRUE(m_audio->CreateGroup(Group("Fx", "LevelFx")));
    ASSERT_TRUE(m_audio->CreateGroup(Group("Ui", "SFX")));
    m_audio->PlaySound("Fx");
    Render(RATE / 4);
    // Three quarters of the clip left, now at half speed: 1.5 s more.
    ASSERT_TRUE(m_audio->SetMixerParameter("LevelFxPitch", 0.5f));
    EXPECT_NEAR(LengthUntilSilent(unit, 4 * RATE), 3 * RATE / 2, 8);

    // The pitch stays for new voices of the bus and leaves other buses alone.
    m_audio->PlaySound("Fx");
    EXPECT_NEAR(LengthUntilSilent(unit, 4 * RATE), 2 * RATE, 8);
    m_audio->PlaySound("Ui");
    EXPECT_NEAR(LengthUntilSilent(unit, 4 * RATE), RATE, 8);
    EXPECT_FLOAT_EQ(*m_audio->GetMixerParameter("LevelFxPitch"), 0.5f);
}

TEST_F(AudioLoopback, TwoHundredPlaysStealVoicesAndNeverFail)
{
    test::LogCapture log;
    const float unit = Reference();
    for (int g = 0; g < 8; ++g)
    {
        ASSERT_TRUE(m_audio->CreateGroup(Group("Ball" + std::to_string(g), "LevelFx", 0.01f)));
    }
    for (int i = 0; i < 200; ++i)
    {
        EXPECT_TRUE(m_audio->PlaySound("Ball" + std::to_string(i % 8)));
    }
    EXPECT_EQ(m_audio->ActiveVoiceCount(), AudioService::DEFAULT_SOUND_VOICES);
    EXPECT_NEAR(SteadyLevel(), 32 * 0.01f * unit, 1e-4f);
    EXPECT_EQ(log.Errors(), 0);

    // When all are busy, a new sound takes the quietest voice, not a loud one.
    m_audio->StopAllSounds();
    ASSERT_TRUE(m_audio->CreateGroup(Group("Loud", "SFX", 0.02f)));
    ASSERT_TRUE(m_audio->CreateGroup(Group("Whisper", "SFX", 0.001f)));
    for (int i = 0; i < 31; ++i)
    {
        m_audio->PlaySound("Loud");
    }
    m_audio->PlaySound("Whisper");
    m_audio->PlaySound("Loud");
    EXPECT_FALSE(m_audio->IsPlaying("Whisper"));
    EXPECT_NEAR(SteadyLevel(), 32 * 0.02f * unit, 1e-4f);
}

TEST_F(AudioLoopback, GroupVoiceLimitRestartsTheOldestVoiceOfTheGroup)
{
    const float unit = Reference();
    SoundGroupDesc limited = Group("Limited", "SFX", 0.1f);
    limited.voiceLimit = 3;
    ASSERT_TRUE(m_audio->CreateGroup(limited));
    for (int i = 0; i < 5; ++i)
    {
        m_audio->PlaySound("Limited");
        Render(RATE / 10);
    }
    EXPECT_EQ(m_audio->ActiveVoiceCount(), 3);
    EXPECT_NEAR(SteadyLevel(256), 0.3f * unit, 1e-4f);
    // The survivors are the last three plays; the oldest of them began at 0.2 s, so the level
    // first drops at 1.2 s.
    EXPECT_NEAR(LengthUntilSilent(0.5f * unit, RATE), 7 * RATE / 10 - 256, 8);
}

TEST_F(AudioLoopback, DelayedPlayStartsWhenItsRealTimeHasPassed)
{
    const float unit = Reference();
    ASSERT_TRUE(m_audio->CreateGroup(Group("Later")));
    ASSERT_TRUE(m_audio->PlaySound("Later", 1.0f, std::nullopt, 0.5f));
    EXPECT_TRUE(m_audio->IsPlaying("Later"));
    for (int step = 1; step <= 6; ++step)
    {
        m_audio->Update(0.1);
        const std::vector<float> out = Render(RATE / 10);
        const bool sounding = std::fabs(out.back()) > 0.5f * unit;
        EXPECT_EQ(sounding, step >= 5) << "after " << step * 0.1 << " s";
    }
}

class PlaylistLoopback : public AudioLoopback
{
protected:
    void SetUp() override
    {
        AudioLoopback::SetUp();
        // Stereo "tracks" of distinct constant levels, a fifth of a second long so loops show.
        ASSERT_TRUE(m_audio->AddClip("Music/UI", test::ConstantClip(0.1f, RATE / 5, RATE, 2)));
        ASSERT_TRUE(m_audio->AddClip("Music/Boss", test::ConstantClip(0.4f, RATE / 5, RATE, 2)));
        ASSERT_TRUE(m_audio->AddClip("Music/SecondTwo", test::ConstantClip(0.2f, RATE / 5, RATE, 2)));
        ASSERT_TRUE(m_audio->Playlist().AddPlaylist("Music", {"Music/UI", "Music/Boss", "Music/SecondTwo"}));
    }

    // Stereo clips play straight to the outputs; OpenAL reads 16-bit samples as value / 32768.
    static float Level(float sample) { return static_cast<float>(std::lround(sample * 32767.0f)) / 32768.0f; }
};

TEST_F(PlaylistLoopback, SwitchesToANamedClipWithACrossfadeAndLoopsIt)
{
    PlaylistController& playlist = m_audio->Playlist();
    playlist.SetFadeSeconds(0.0f);
    ASSERT_TRUE(playlist.Play("Music"));
    EXPECT_EQ(playlist.CurrentClipName(), "UI");
    // Three times the clip's length: looping leaves no gap anywhere.
    for (float s : Render(3 * RATE / 5))
    {
        ASSERT_NEAR(s, Level(0.1f), 1e-5f);
    }

    playlist.SetFadeSeconds(1.0f);
    ASSERT_TRUE(playlist.TriggerClip("Boss"));
    EXPECT_EQ(playlist.CurrentClipName(), "Boss");
    m_audio->Update(0.5);
    EXPECT_NEAR(SteadyLevel(), 0.5f * Level(0.1f) + 0.5f * Level(0.4f), 1e-4f);
    m_audio->Update(0.5);
    Render(1024); // the mixer ramps gain changes over a few hundred samples
    for (float s : Render(RATE / 2))
    {
        ASSERT_NEAR(s, Level(0.4f), 1e-5f);
    }

    // The music bus scales the playlist.
    ASSERT_TRUE(m_audio->SetMixerParameter("MusicVolume", -6.0f));
    EXPECT_NEAR(SteadyLevel(), Level(0.4f) * std::pow(10.0f, -0.3f), 1e-4f);
    ASSERT_TRUE(m_audio->SetMixerParameter("MusicVolume", 0.0f));

    // Re-triggering the playing clip changes nothing; another playlist clip switches.
    ASSERT_TRUE(playlist.TriggerClip("Boss"));
    m_audio->Update(1.0);
    EXPECT_NEAR(SteadyLevel(), Level(0.4f), 1e-4f);
    ASSERT_TRUE(playlist.TriggerClip("SecondTwo"));
    m_audio->Update(1.0);
    EXPECT_NEAR(SteadyLevel(), Level(0.2f), 1e-4f);
    EXPECT_EQ(playlist.CurrentClipName(), "SecondTwo");

    playlist.Stop();
    EXPECT_FALSE(playlist.HasCurrentClip());
    m_audio->Update(1.0);
    EXPECT_NEAR(SteadyLevel(), 0.0f, 1e-6f);
}

TEST_F(PlaylistLoopback, UnknownNamesAreLoggedAndChangeNothing)
{
    test::LogCapture log;
    PlaylistController& playlist = m_audio->Playlist();
    EXPECT_FALSE(playlist.Play("Radio"));
    EXPECT_FALSE(playlist.HasCurrentClip());
    ASSERT_TRUE(playlist.Play("Music"));
    EXPECT_FALSE(playlist.TriggerClip("Lullaby"));
    EXPECT_EQ(playlist.CurrentClipName(), "UI");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Radio"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Lullaby"));
}

} // namespace
} // namespace tw
