// The service's bookkeeping, on the null backend: what it records is what gameplay tests see.

#include "AudioTestClips.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/DynamicSoundGroupCreator.h"
#include "platform/audio/NullAudioBackend.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace tw
{
namespace
{

// Every test gets a fresh service over a null backend and three preloaded clips, so records,
// groups and mixer settings never carry over between tests. Tests drive the service through
// m_audio and read what reached the backend through m_backend.
class AudioServiceNull : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The backend is sized for sound voices plus music voices, the same total the default
        // backend is expected to report.
        auto backend = std::make_unique<NullAudioBackend>(AudioService::DEFAULT_SOUND_VOICES +
                                                          AudioService::MUSIC_VOICES);
        // The raw pointer must be taken before the move, after which backend is empty. The service
        // owns the object, so m_backend is only usable while m_audio lives.
        m_backend = backend.get();
        m_audio = std::make_unique<AudioService>(std::move(backend));
        for (const char* path : {"Clips/A", "Clips/B", "Clips/C"})
        {
            // 4410 frames at the helper's default 44100 Hz make each clip 0.1 s long, the figure
            // the timing test below relies on.
            ASSERT_TRUE(m_audio->AddClip(path, test::ConstantClip(0.5f, 4410)));
        }
    }

    // The volume and pitch are deliberately not 1, so a test can tell whether the group's own
    // values were applied: a play at volume 0.5 must record 0.5 * 0.5 = 0.25.
    SoundGroupDesc Group(std::string name,
                         SoundGroupDesc::Variation variation = SoundGroupDesc::Variation::Random)
    {
        SoundGroupDesc desc;
        desc.name = std::move(name);
        desc.clips = {"Clips/A", "Clips/B", "Clips/C"};
        desc.variation = variation;
        desc.volume = 0.5f;
        desc.pitch = 1.25f;
        desc.bus = "LevelFx";
        return desc;
    }

    NullAudioBackend* m_backend = nullptr;
    std::unique_ptr<AudioService> m_audio;
};

TEST_F(AudioServiceNull, RecordsGroupClipVolumePitchAndBus)
{
    // In-turn variation makes the clip order predictable, so each record can be matched to an
    // exact clip.
    ASSERT_TRUE(m_audio->CreateGroup(Group("Flipper", SoundGroupDesc::Variation::InTurn)));
    // The bus pitch multiplies the voice's pitch but is recorded apart from it: pitch stays 1.25
    // while finalPitch becomes 1.25 * 0.5 = 0.625.
    ASSERT_TRUE(m_audio->SetMixerParameter("LevelFxPitch", 0.5f));
    ASSERT_TRUE(m_audio->SetMixerParameter("SFXVolume", -80.0f));
    m_audio->PlaySound("Flipper", 0.5f);
    // A pitch given with the play replaces the group's 1.25 instead of multiplying it, so the
    // record shows 2.0 and not 2.5.
    m_audio->PlaySound("Flipper", 1.0f, 2.0f);
    m_audio->PlaySound("Flipper");
    m_audio->PlaySound("Flipper");

    const auto records = m_backend->Records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].group, "Flipper");
    EXPECT_EQ(records[0].bus, "LevelFx");
    EXPECT_FLOAT_EQ(records[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(records[0].pitch, 1.25f);
    EXPECT_FLOAT_EQ(records[0].finalPitch, 0.625f);
    EXPECT_FLOAT_EQ(records[0].gain, 0.0f); // SFX, LevelFx's parent, is silent
    EXPECT_FLOAT_EQ(records[1].pitch, 2.0f);
    // In turn: A, B, C and round again.
    EXPECT_EQ(records[0].clip, "Clips/A");
    EXPECT_EQ(records[1].clip, "Clips/B");
    EXPECT_EQ(records[2].clip, "Clips/C");
    EXPECT_EQ(records[3].clip, "Clips/A");
}

TEST_F(AudioServiceNull, RandomVariationNeverRepeatsAClipAndUsesThemAll)
{
    ASSERT_TRUE(m_audio->CreateGroup(Group("BallCollision")));
    // A fixed seed keeps the random choices the same from run to run.
    m_audio->SetRandomSeed(7);
    for (int i = 0; i < 60; ++i)
    {
        m_audio->PlaySound("BallCollision");
    }
    const auto records = m_backend->Records();
    std::set<std::string> used;
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        used.insert(records[i].clip);
        // The first play has no predecessor to compare with.
        if (i > 0)
        {
            EXPECT_NE(records[i].clip, records[i - 1].clip) << "play " << i;
        }
    }
    EXPECT_EQ(used.size(), 3u);
}

TEST_F(AudioServiceNull, VoicesFinishAfterTheirLengthOverPitch)
{
    SoundGroupDesc desc = Group("Short");
    desc.pitch = 0.5f; // 0.1 s clip lasts 0.2 s
    ASSERT_TRUE(m_audio->CreateGroup(desc));
    m_audio->PlaySound("Short");
    // The voice needs 0.1 / 0.5 = 0.2 s. At 0.15 s it is still playing, and the next 0.06 s takes
    // it to 0.21 s, just past its end.
    m_audio->Update(0.15);
    EXPECT_TRUE(m_audio->IsPlaying("Short"));
    m_audio->Update(0.06);
    EXPECT_FALSE(m_audio->IsPlaying("Short"));
    EXPECT_EQ(m_audio->ActiveVoiceCount(), 0);
}

TEST_F(AudioServiceNull, RemovingAGroupStopsItsVoicesAndCancelsItsDelayedPlays)
{
    ASSERT_TRUE(m_audio->CreateGroup(Group("Magnet")));
    ASSERT_TRUE(m_audio->CreateGroup(Group("Portal")));
    m_audio->PlaySound("Magnet");
    // The last argument delays the play by 0.5 s; std::nullopt fills the pitch position without
    // overriding the group's pitch.
    m_audio->PlaySound("Magnet", 1.0f, std::nullopt, 0.5f);
    m_audio->PlaySound("Portal", 1.0f, std::nullopt, 0.5f);
    ASSERT_TRUE(m_audio->RemoveGroup("Magnet"));
    EXPECT_FALSE(m_audio->HasGroup("Magnet"));
    EXPECT_FALSE(m_audio->IsPlaying("Magnet"));
    // Drops the record of Magnet's immediate play, so that only what the delayed plays produce is
    // counted below.
    m_backend->ClearRecords();
    // 0.6 s passes both 0.5 s delays, yet only Portal's play may appear, because Magnet's was
    // cancelled with its group.
    m_audio->Update(0.6);
    const auto records = m_backend->Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].group, "Portal");
    // Removing a group that is already gone reports false.
    EXPECT_FALSE(m_audio->RemoveGroup("Magnet"));

    // The mixer parameters outlive the groups.
    ASSERT_TRUE(m_audio->SetMixerParameter("LevelFxVolume", -12.0f));
    m_audio->RemoveGroup("Portal");
    EXPECT_FLOAT_EQ(*m_audio->GetMixerParameter("LevelFxVolume"), -12.0f);
    EXPECT_EQ(m_audio->GroupCount(), 0);
}

TEST_F(AudioServiceNull, BadRequestsAreLoggedAndPlayGoesOn)
{
    test::LogCapture log;
    EXPECT_FALSE(m_audio->PlaySound("Trumpet"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Trumpet\""));
    EXPECT_FALSE(m_audio->SetMixerParameter("LevelFxLoudness", 1.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "LevelFxLoudness"));
    EXPECT_FALSE(m_audio->GetMixerParameter("Volume").has_value());

    SoundGroupDesc missing = Group("Missing");
    missing.clips = {"Clips/Nowhere"};
    // Clips/Nowhere was never added, so the service has to look for a file. This root makes sure
    // none is found, and the logged name shows that .wav is appended to the clip path.
    m_audio->SetAssetRoot("/nonexistent");
    EXPECT_FALSE(m_audio->CreateGroup(missing));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere.wav"));
    EXPECT_FALSE(m_audio->HasGroup("Missing"));

    // A group with one good clip among bad ones keeps the good one.
    missing.clips = {"Clips/Nowhere", "Clips/A"};
    // The refused attempt left nothing behind, so the same name can be used again. Clips/A was
    // added in SetUp and needs no file.
    EXPECT_TRUE(m_audio->CreateGroup(missing));
    EXPECT_TRUE(m_audio->PlaySound("Missing"));
    EXPECT_EQ(m_backend->Records().back().clip, "Clips/A");
}

TEST_F(AudioServiceNull, GroupsNamingANewBusGetItUnderSfxWithItsOwnParameters)
{
    SoundGroupDesc desc = Group("Ambience");
    desc.bus = "Ambience";
    ASSERT_TRUE(m_audio->CreateGroup(desc));
    EXPECT_TRUE(m_audio->HasBus("Ambience"));
    ASSERT_TRUE(m_audio->SetMixerParameter("AmbienceVolume", -6.0f));
    ASSERT_TRUE(m_audio->SetMixerParameter("SFXVolume", -6.0f));
    m_audio->PlaySound("Ambience", 1.0f);
    // Gains in decibels add along the bus chain: -6 on Ambience and -6 on its parent SFX give -12
    // dB, about 0.251. Times the group's volume of 0.5, that is about 0.126.
    EXPECT_NEAR(m_backend->Records().back().gain, 0.5f * AudioService::DecibelsToGain(-12.0f), 1e-6f);
    // Out-of-range values are clamped to the mixer's range.
    ASSERT_TRUE(m_audio->SetMixerParameter("MusicVolume", -300.0f));
    EXPECT_FLOAT_EQ(*m_audio->GetMixerParameter("MusicVolume"), -80.0f);
}

TEST_F(AudioServiceNull, DefaultBackendAlwaysStarts)
{
    // Tests run with ALSOFT_DRIVERS=null: OpenAL's null device, or loopback, or our null backend.
    std::unique_ptr<AudioBackend> backend = AudioService::CreateDefaultBackend();
    ASSERT_NE(backend, nullptr);
    // The voice count is checked before the move below hands the backend to the service.
    EXPECT_EQ(backend->VoiceCount(), AudioService::DEFAULT_SOUND_VOICES + AudioService::MUSIC_VOICES);
    AudioService audio(std::move(backend));
    ASSERT_TRUE(audio.AddClip("Clips/A", test::ConstantClip(0.5f, 441)));
    SoundGroupDesc desc;
    desc.name = "Pressed";
    desc.clips = {"Clips/A"};
    ASSERT_TRUE(audio.CreateGroup(desc));
    EXPECT_TRUE(audio.PlaySound("Pressed"));
    audio.Update(1.0 / 60.0);
}

TEST_F(AudioServiceNull, DynamicCreatorRegistersALevelsGroupsOnceAndRemovesThemWithTheLevel)
{
    {
        // The creator lives in an inner scope because its destructor is what removes the groups;
        // the checks after the closing brace depend on that.
        DynamicSoundGroupCreator creator(*m_audio);
        // Five fans and two magnets: one group per distinct name.
        for (const char* name :
             {"FanSwoop", "FanSwoop", "FanSwoop", "FanSwoop", "FanSwoop", "Magnet", "Magnet"})
        {
            creator.AddGroup(Group(name));
        }
        EXPECT_EQ(creator.Groups().size(), 2u);
        EXPECT_EQ(creator.RegisterGroups(), 2);
        EXPECT_EQ(creator.FindBus("LevelFx"), "LevelFx");
        // Both groups name LevelFx, so asking for Music gives an empty result.
        EXPECT_TRUE(creator.FindBus("Music").empty());
        EXPECT_TRUE(m_audio->PlaySound("FanSwoop"));
        EXPECT_EQ(m_audio->GroupCount(), 2);
    }
    // The FanSwoop voice was started just before the creator went away, so it must have been
    // stopped along with its group.
    EXPECT_EQ(m_audio->GroupCount(), 0);
    EXPECT_EQ(m_audio->ActiveVoiceCount(), 0);
}

} // namespace
} // namespace tw
