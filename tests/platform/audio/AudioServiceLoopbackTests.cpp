// Exact checks of what reaches the output: everything here renders through OpenAL Soft's
// loopback device at 44.1 kHz with float output and no limiter, and reads the samples back.

#include "AudioTestClips.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/MusicStream.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tw
{
namespace
{

// Also the length in frames of one second, so the expected lengths below are written as fractions
// or multiples of it.
constexpr int RATE = 44100;

// Gives each test a service whose output is pulled by hand. Update moves the service's clock and
// Render moves the audio, independently, so a test that needs both in step must call both.
class AudioLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OpenALAudioBackend::Options options;
        options.forceLoopback = true;
        // Keeps Update from rendering by itself; otherwise samples would be consumed that the
        // tests never see.
        options.renderOnAdvance = false;
        options.loopbackSampleRate = RATE;
        options.voiceCount = AudioService::DEFAULT_SOUND_VOICES + AudioService::MUSIC_VOICES;
        auto backend = OpenALAudioBackend::Create(options);
        ASSERT_NE(backend, nullptr);
        // Taken before the move below, which leaves the local pointer empty.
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
        // High enough for a single group to fill the 32 sound voices, so voice stealing is tested
        // apart from the group limit.
        desc.voiceLimit = 32;
        return desc;
    }

    // Renders `frames` frames and returns the left channel.
    std::vector<float> Render(int frames)
    {
        // Samples are interleaved, left then right, two per frame.
        std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
        m_backend->Render(stereo.data(), frames);
        std::vector<float> left(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i)
        {
            left[static_cast<std::size_t>(i)] = stereo[static_cast<std::size_t>(2 * i)];
            // Both channels must match, which is what lets the left one stand for the whole
            // output.
            EXPECT_FLOAT_EQ(stereo[static_cast<std::size_t>(2 * i)],
                            stereo[static_cast<std::size_t>(2 * i + 1)]);
        }
        return left;
    }

    // The level of a steady stretch (after the mixer's short gain ramps have settled).
    float SteadyLevel(int frames = 2048)
    {
        // Reads the last sample of the block. This uses up playback time: 2048 frames are about 46
        // ms of the one-second clip, so several readings fit into one play.
        const std::vector<float> out = Render(frames);
        return out.back();
    }

    // Frames until the output falls below half of `level` (the sound's length).
    int LengthUntilSilent(float level, int limit)
    {
        // Counts from the current playback position, in blocks of 256. The rest of the block in
        // which the level drops has already been rendered and is lost to the caller. Output that
        // is quiet from the start gives 0, and output that never drops gives a value at or just
        // above `limit`.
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

    // Measures what the test clip yields at volume 1 and pitch 1, so expected levels can be
    // written as multiples of it without knowing the mixer's own gain. The last render lets the
    // stopped voice die away before the test starts its own sounds.
    float Reference()
    {
        m_audio->CreateGroup(Group("Reference"));
        m_audio->PlaySound("Reference");
        const float level = SteadyLevel();
        m_audio->StopSound("Reference");
        Render(512);
        return level;
    }

    // Not owned: the service holds the backend, so this pointer is valid only as long as `m_audio`
    // lives.
    OpenALAudioBackend* m_backend = nullptr;
    std::unique_ptr<AudioService> m_audio;
};

TEST_F(AudioLoopback, GroupPlaysAtTheVolumeAndPitchAsked)
{
    const float unit = Reference();
    ASSERT_GT(unit, 0.1f);

    ASSERT_TRUE(m_audio->CreateGroup(Group("Quiet", "SFX", 0.5f)));
    // The play volume multiplies the group's: 0.8 * 0.5 = 0.4.
    m_audio->PlaySound("Quiet", 0.8f);
    EXPECT_NEAR(SteadyLevel(), 0.4f * unit, 1e-4f);
    m_audio->StopSound("Quiet");
    Render(512);

    // A pitch given to PlaySound replaces the group's and is not multiplied with it. In the last
    // row 1.25 gives 44100 / 1.25 = 35280 frames, where the product 0.625 would give 70560.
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
        // The same name is created again on each pass, and the new pitch must take effect.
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
    // Levels of voices playing together add up: 0.875 of the reference. The three group volumes
    // differ, so a voice scaled by the wrong bus would show in the sum.
    EXPECT_NEAR(SteadyLevel(), (0.5f + 0.25f + 0.125f) * unit, 1e-4f);

    // Already-playing voices follow the bus; the voice on another bus does not.
    ASSERT_TRUE(m_audio->SetMixerParameter("LevelFxVolume", -6.0f));
    const float minus6 = std::pow(10.0f, -6.0f / 20.0f);
    // -6 dB is a factor of about 0.501, so the expected level is 0.75 * 0.501 + 0.125, about 0.501
    // of the reference.
    EXPECT_NEAR(SteadyLevel(), ((0.5f + 0.25f) * minus6 + 0.125f) * unit, 1e-4f);

    // A parent bus scales its children too: SFX carries LevelFx.
    ASSERT_TRUE(m_audio->SetMixerParameter("SFXVolume", -12.0f));
    const float minus12 = std::pow(10.0f, -12.0f / 20.0f);
    // The parent's factor of about 0.251 applies on top of the child's and also to the voice
    // routed straight to SFX, giving about 0.126 of the reference.
    EXPECT_NEAR(SteadyLevel(), ((0.5f + 0.25f) * minus6 + 0.125f) * minus12 * unit, 1e-4f);

    ASSERT_TRUE(m_audio->SetMixerParameter("SFXVolume", 0.0f));
    ASSERT_TRUE(m_audio->SetMixerParameter("LevelFxVolume", AudioService::SILENT_DB));
    // With the parent back at 0 dB and LevelFx silent, just the "Ui" voice remains. This is the
    // fourth reading of 2048 frames, still well inside the one-second clips.
    EXPECT_NEAR(SteadyLevel(), 0.125f * unit, 1e-5f);

    // A voice started while the bus is down starts down.
    ASSERT_TRUE(m_audio->SetMixerParameter("LevelFxVolume", -20.0f));
    m_audio->StopAllSounds();
    m_audio->PlaySound("FxA");
    m_audio->PlaySound("FxB");
    // -20 dB is a factor of 0.1. "Ui" was stopped and not started again, so it adds nothing here.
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
    // 33075 frames of the clip remain, and at half speed they last 66150.
    EXPECT_NEAR(LengthUntilSilent(unit, 4 * RATE), 3 * RATE / 2, 8);

    // The pitch stays for new voices of the bus and leaves other buses alone.
    m_audio->PlaySound("Fx");
    EXPECT_NEAR(LengthUntilSilent(unit, 4 * RATE), 2 * RATE, 8);
    m_audio->PlaySound("Ui");
    EXPECT_NEAR(LengthUntilSilent(unit, 4 * RATE), RATE, 8);
    // Reads the value back through the service, after the sounds have ended, to show that the
    // parameter itself is kept.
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
    // No rendering happens between the plays, so none of the voices can end by itself; from the
    // 33rd play on, a voice has to be taken over.
    for (int i = 0; i < 200; ++i)
    {
        EXPECT_TRUE(m_audio->PlaySound("Ball" + std::to_string(i % 8)));
    }
    EXPECT_EQ(m_audio->ActiveVoiceCount(), AudioService::DEFAULT_SOUND_VOICES);
    // The 32 remaining voices at 0.01 add up to 0.32 of the reference, whichever groups they
    // belong to.
    EXPECT_NEAR(SteadyLevel(), 32 * 0.01f * unit, 1e-4f);
    EXPECT_EQ(log.Errors(), 0);

    // When all are busy, a new sound takes the quietest voice, not a loud one.
    m_audio->StopAllSounds();
    ASSERT_TRUE(m_audio->CreateGroup(Group("Loud", "SFX", 0.02f)));
    ASSERT_TRUE(m_audio->CreateGroup(Group("Whisper", "SFX", 0.001f)));
    // 31 loud voices and one quiet one fill the 32 voices exactly, so the next play has to take
    // one over.
    for (int i = 0; i < 31; ++i)
    {
        m_audio->PlaySound("Loud");
    }
    m_audio->PlaySound("Whisper");
    m_audio->PlaySound("Loud");
    EXPECT_FALSE(m_audio->IsPlaying("Whisper"));
    // 32 * 0.02 = 0.64 of the reference. Had a loud voice been taken instead, the sum would be 31
    // * 0.02 + 0.001 = 0.621.
    EXPECT_NEAR(SteadyLevel(), 32 * 0.02f * unit, 1e-4f);
}

TEST_F(AudioLoopback, GroupVoiceLimitRestartsTheOldestVoiceOfTheGroup)
{
    const float unit = Reference();
    SoundGroupDesc limited = Group("Limited", "SFX", 0.1f);
    limited.voiceLimit = 3;
    ASSERT_TRUE(m_audio->CreateGroup(limited));
    // Plays begin at 0, 0.1, 0.2, 0.3 and 0.4 s, and the loop ends at 0.5 s. The fourth and fifth
    // each take over the oldest voice, those begun at 0 and 0.1 s.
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
    // A sound still waiting out its delay already counts as playing.
    EXPECT_TRUE(m_audio->IsPlaying("Later"));
    for (int step = 1; step <= 6; ++step)
    {
        // Update counts down the delay and Render then plays the same 0.1 s. The fifth update
        // completes 0.5 s before its block is rendered, so that block is the first to end in
        // sound.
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
    // Without a fade the first clip is at full level from its first sample, which lets the loop
    // below check the output from the start.
    playlist.SetFadeSeconds(0.0f);
    ASSERT_TRUE(playlist.Play("Music"));
    // The name is reported without its "Music/" prefix, and Play starts with the first clip in the
    // list.
    EXPECT_EQ(playlist.CurrentClipName(), "UI");
    // Three times the clip's length: looping leaves no gap anywhere.
    for (float s : Render(3 * RATE / 5))
    {
        ASSERT_NEAR(s, Level(0.1f), 1e-5f);
    }

    playlist.SetFadeSeconds(1.0f);
    ASSERT_TRUE(playlist.TriggerClip("Boss"));
    EXPECT_EQ(playlist.CurrentClipName(), "Boss");
    // Moves the fade to its middle without rendering audio. The fade is linear, so half of each
    // level sounds: 0.05 + 0.2 = 0.25.
    m_audio->Update(0.5);
    EXPECT_NEAR(SteadyLevel(), 0.5f * Level(0.1f) + 0.5f * Level(0.4f), 1e-4f);
    m_audio->Update(0.5);
    Render(1024); // the mixer ramps gain changes over a few hundred samples
    // Half a second is two and a half passes of the 0.2 s clip, so the faded-in track is checked
    // across its loop point too.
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
    // One second is the whole fade set above, so just the new clip is left to hear.
    m_audio->Update(1.0);
    EXPECT_NEAR(SteadyLevel(), Level(0.2f), 1e-4f);
    EXPECT_EQ(playlist.CurrentClipName(), "SecondTwo");

    playlist.Stop();
    // The current clip is given up at once, while the sound may still be fading; the update that
    // follows covers the full fade time before silence is checked.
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
    // A failed trigger must leave the clip that was already playing in place.
    EXPECT_EQ(playlist.CurrentClipName(), "UI");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Radio"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Lullaby"));
}

// Music streamed from WAV files a chunk at a time.
class StreamLoopback : public AudioLoopback
{
protected:
    static constexpr int CHUNK = MusicStream::CHUNK_FRAMES;

    // Writes "<root>/Music/<name>.wav": stereo, both channels `samples`; the header may claim
    // more frames than the file holds.
    void WriteTrack(const std::string& name, const std::vector<std::int16_t>& samples, int claimedFrames = 0)
    {
        std::filesystem::create_directories(m_dir.Path() / "Music");
        // A claim of 0 means the header tells the truth. Both size fields below are built from
        // this count, so a false claim is consistent within the header and shows up when the data
        // runs out.
        const auto frames = static_cast<std::uint32_t>(claimedFrames > 0 ? claimedFrames : samples.size());
        // WAV numbers are stored low byte first, so the bytes are split out by hand, whatever the
        // byte order of the machine.
        auto u32 = [](std::uint32_t v)
        {
            return std::vector<std::uint8_t>{std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                                             std::uint8_t(v >> 24)};
        };
        std::vector<std::uint8_t> bytes = {'R', 'I', 'F', 'F'};
        auto append = [&bytes](const std::vector<std::uint8_t>& more)
        {
            bytes.insert(bytes.end(), more.begin(), more.end());
        };
        // 36 header bytes follow this field, and each frame takes 4 bytes: two channels of 16
        // bits.
        append(u32(36 + frames * 4));
        append({'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 2, 0});
        append(u32(RATE));
        append(u32(RATE * 4));
        append({4, 0, 16, 0, 'd', 'a', 't', 'a'});
        append(u32(frames * 4));
        for (std::int16_t v : samples)
        {
            // The sample goes to both channels because Render expects left and right to be equal.
            for (int channel = 0; channel < 2; ++channel)
            {
                bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
                bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
            }
        }
        FILE* out = std::fopen((m_dir.Path() / "Music" / (name + ".wav")).c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    static std::vector<std::int16_t> Constant(float level, int frames)
    {
        return std::vector<std::int16_t>(static_cast<std::size_t>(frames),
                                         static_cast<std::int16_t>(std::lround(level * 32767.0f)));
    }
    // Renders `frames` frames a game frame at a time, topping the streams up in between.
    std::vector<float> Play(int frames)
    {
        // Renders in whole steps and cuts the surplus, so playback ends at a multiple of 1024
        // frames and the next call continues after the frames cut off. The update after each step
        // is what refills the streams; one long render without it could run them dry.
        std::vector<float> out;
        constexpr int STEP = 1024;
        while (static_cast<int>(out.size()) < frames)
        {
            const std::vector<float> part = Render(STEP);
            out.insert(out.end(), part.begin(), part.end());
            m_audio->Update(static_cast<double>(STEP) / RATE);
        }
        out.resize(static_cast<std::size_t>(frames));
        return out;
    }
    // Dividing a 16-bit value by 32768 is exact in a float, which is why the stream tests can
    // compare samples for equality.
    static float Level(std::int16_t sample) { return static_cast<float>(sample) / 32768.0f; }

    test::TempDir m_dir;
};

TEST_F(StreamLoopback, StreamedTrackLoopsWithoutASeam)
{
    // Every frame distinct, and a length that puts the loop point inside a chunk.
    const int frames = CHUNK + CHUNK / 2 + 7;
    std::vector<std::int16_t> ramp(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
    {
        // Centred on zero so that the distinct values fit into 16 bits.
        ramp[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i - frames / 2);
    }
    WriteTrack("Ramp", ramp);
    // Sets the folder in which the clip name "Music/Ramp" is looked up as a WAV file; these names
    // were never added as clips.
    m_audio->SetAssetRoot(m_dir.Path());
    PlaylistController& playlist = m_audio->Playlist();
    // A fade would scale the first samples and break the exact comparison below.
    playlist.SetFadeSeconds(0.0f);
    ASSERT_TRUE(playlist.AddPlaylist("Music", {"Music/Ramp"}));
    ASSERT_TRUE(playlist.Play("Music"));
    // Two full passes and one more chunk, so the loop point is crossed twice.
    const std::vector<float> out = Play(2 * frames + CHUNK);
    ASSERT_EQ(out[static_cast<std::size_t>(frames - 1)], Level(ramp.back()));
    EXPECT_EQ(out[static_cast<std::size_t>(frames)], Level(ramp.front()))
        << "the sample after the loop point";
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        // With every frame distinct, a dropped, repeated or swapped frame would shift the rest and
        // fail at the first wrong index.
        ASSERT_EQ(out[i], Level(ramp[i % ramp.size()])) << "frame " << i;
    }
}

TEST_F(StreamLoopback, TrackChangeStartsWithinOneBuffer)
{
    WriteTrack("UI", Constant(0.1f, 3 * CHUNK));
    WriteTrack("Boss", Constant(0.4f, 3 * CHUNK));
    m_audio->SetAssetRoot(m_dir.Path());
    PlaylistController& playlist = m_audio->Playlist();
    playlist.SetFadeSeconds(0.0f);
    ASSERT_TRUE(playlist.AddPlaylist("Music", {"Music/UI", "Music/Boss"}));
    ASSERT_TRUE(playlist.Play("Music"));
    // Stops past the second chunk, so the old track has buffers under way when the change comes.
    const std::vector<float> before = Play(2 * CHUNK + 100);
    EXPECT_EQ(before.back(), Level(Constant(0.1f, 1)[0]));
    ASSERT_TRUE(playlist.TriggerClip("Boss"));
    // Rendering one chunk is the limit being tested: the old track's queued audio must be dropped
    // and not played out first.
    const std::vector<float> after = Play(CHUNK);
    const float boss = Level(Constant(0.4f, 1)[0]);
    const auto first = std::find(after.begin(), after.end(), boss);
    ASSERT_NE(first, after.end()) << "the new track sounds within one buffer";
    // From the first sample of the new track on, a single old sample or a gap of silence would
    // fail.
    EXPECT_TRUE(std::all_of(first, after.end(), [boss](float s) { return s == boss; }))
        << "and nothing of the old one follows";
}

TEST_F(StreamLoopback, FileThatFailsPartWayIsLoggedOnceAndThePlaylistMovesOn)
{
    // The header promises ten chunks; the file ends after six.
    WriteTrack("Cut", Constant(0.2f, 6 * CHUNK), 10 * CHUNK);
    // One chunk long, so it has to loop to keep sounding through the checks below.
    WriteTrack("Next", Constant(0.3f, CHUNK));
    m_audio->SetAssetRoot(m_dir.Path());
    PlaylistController& playlist = m_audio->Playlist();
    playlist.SetFadeSeconds(0.0f);
    ASSERT_TRUE(playlist.AddPlaylist("Music", {"Music/Cut", "Music/Next"}));
    // Begins before Play, so errors from opening the track would be counted as well.
    test::LogCapture log;
    ASSERT_TRUE(playlist.Play("Music"));
    const std::vector<float> start = Play(2 * CHUNK);
    EXPECT_EQ(playlist.CurrentClipName(), "Cut") << "the first chunks play";
    EXPECT_EQ(start.back(), Level(Constant(0.2f, 1)[0]));
    // Ten chunks have been played by now, past the six that the file holds, so the failure must
    // have been met and the next clip started.
    Play(8 * CHUNK);
    EXPECT_EQ(playlist.CurrentClipName(), "Next");
    EXPECT_EQ(Play(CHUNK).back(), Level(Constant(0.3f, 1)[0]));
    // Exactly one error for the broken file, although updates went on long after the failure.
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cut.wav"));
}

} // namespace
} // namespace tw
