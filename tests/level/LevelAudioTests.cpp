/*
 * Checks how a level's sounds travel from the templates its objects name, through the level's
 * sound groups and mixer bus, to the voices of a recording backend, and how the level steers the
 * music. A test creates sound-naming objects first, then builds a level from JSON and steps the
 * world so the level can start and gather them. Results are read back from play records, mixer
 * parameters and the playlist. The game controller, asset database, tween service and time scale
 * are process-wide, so the fixture resets them around a test. The audio service must exist before
 * the world that runs it, and must outlive that world.
 */
#include "data/DataTypes.h"
#include "data/LevelData.h"
#include "data/LevelLock.h"
#include "elements/InteractiveElement.h"
#include "game/FoundationTypes.h"
#include "game/GameController.h"
#include "game/SRResources.h"
#include "level/HasLevelAudio.h"
#include "level/Level.h"
#include "level/LevelAudio.h"
#include "level/LevelSoundGroupCreator.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/DynamicSoundGroupCreator.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/TweenService.h"
#include "platform/tween/TweenSystem.h"
#include "support/TempDir.h"
#include "ui/screens/PauseScreen.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tw
{
namespace
{

// Length of one world step; Run converts seconds to steps with it, so 0.5 s is 30 steps.
constexpr float FRAME = 1.0f / 60.0f;
using Groups = SRResources::Templates::Audio::SoundGroups;

// Element kinds reduced to the sounds they name; they stay out of the element controller.
class FanLikeElement : public InteractiveElement
{
public:
    std::span<const ResourceEntry> AudioResources() const override
    {
        // Static because the span returned does not own its entries and must stay valid after the
        // call.
        static const ResourceEntry s_groups[] = {Groups::FanSwoop()};
        return s_groups;
    }
    void Start() override {}
};

// Shares FanSwoop with the fan element above, so a level holding both shows whether a template
// named by two classes still gives a single group.
class FlipperAndFanElement : public InteractiveElement
{
public:
    std::span<const ResourceEntry> AudioResources() const override
    {
        // Flipper is listed before FanSwoop, while the first test expects the level to report
        // FanSwoop first.
        static const ResourceEntry s_groups[] = {Groups::Flipper(), Groups::FanSwoop()};
        return s_groups;
    }
    void Start() override {}
};

// Derives from HasLevelAudio directly and not from InteractiveElement, so a level that looked at
// elements alone would miss the Magnet sound.
class MagnetLikeSource : public HasLevelAudio
{
public:
    std::span<const ResourceEntry> AudioResources() const override
    {
        static const ResourceEntry s_groups[] = {Groups::Magnet()};
        return s_groups;
    }
};

// A sound of `seconds` at a constant level, standing in for a synthesised clip.
AudioClip ConstantClip(float seconds)
{
    AudioClip clip;
    clip.sampleRate = 8000;
    clip.channels = 1;
    // With one channel the sample count is seconds times rate: 5 s gives 40000 samples.
    clip.samples.assign(static_cast<std::size_t>(seconds * 8000.0f), 8000);
    return clip;
}

// A world with the frame's tween and audio systems over a null audio backend that records every
// play; every clip the catalogue names is loaded as a long constant sound.
class LevelAudioFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static bool s_registered = false;
        // Type registration is process-wide while SetUp runs before each test, so the flag lets it
        // happen once.
        if (!s_registered)
        {
            s_registered = true;
            RegisterFoundationTypes();
            RegisterDataTypes();
            TypeRegistry::Instance().RegisterComponent<Level>("Level");
            TypeRegistry::Instance().RegisterComponent<LevelSoundGroupCreator>("LevelSoundGroupCreator");
        }
        GameController::ResetStatics();
        // The roots are saved before the temporary folder is appended, so TearDown can put back
        // the list exactly as it was.
        m_savedRoots = AssetDatabase::Instance().Roots();
        auto roots = m_savedRoots;
        roots.push_back(m_dir.Path());
        AssetDatabase::Instance().SetRoots(roots);
        AssetDatabase::Instance().Clear();
        // Audio comes first because NewWorld hands the existing audio system to the world.
        NewAudio(true);
        NewWorld();
    }
    void TearDown() override
    {
        // Tests finish with the time scale wherever their last step put it, and it is global, so
        // it is returned to normal speed here.
        Time::SetTimeScale(1.0f);
        // The world holds plain pointers to the systems, so it goes before the audio system.
        // Leftover tweens are killed in between, while the service they may still drive exists.
        m_world.reset();
        TweenService::Instance().KillAll();
        m_audioSystem.reset();
        AssetDatabase::Instance().SetRoots(m_savedRoots);
        AssetDatabase::Instance().Clear();
        GameController::ResetStatics();
    }

    // A fresh audio service; with `clips`, every clip of the catalogue is known to it.
    void NewAudio(bool clips)
    {
        // Sound and music voices share one backend; SoundingVoice relies on the sound voices
        // having the lowest indices.
        auto backend = std::make_unique<NullAudioBackend>(AudioService::DEFAULT_SOUND_VOICES +
                                                          AudioService::MUSIC_VOICES);
        // The plain pointer is taken before ownership moves into the service. It stays valid until
        // the audio system is replaced or reset.
        m_backend = backend.get();
        auto audio = std::make_unique<AudioService>(std::move(backend));
        if (clips)
        {
            for (const auto& entry : SRResources::Templates::Audio::Clips::Entries())
            {
                // Five seconds outlasts the longest wait on a watched voice, about 1.05 s in the
                // fade test, so a voice does not run out before it is checked.
                audio->AddClip(std::string(entry.Path()), ConstantClip(5.0f));
            }
            for (const auto& entry : SRResources::Music::Entries())
            {
                audio->AddClip(std::string(entry.Path()), ConstantClip(5.0f));
            }
        }
        // This destroys the previous audio system, so a world still pointing at it must be reset
        // before NewAudio is called again.
        m_audioSystem = std::make_unique<AudioSystem>(std::move(audio));
    }
    // A fresh world (and game controller) with the frame's tween and audio systems.
    void NewWorld()
    {
        // The old world goes first because it still points at the tween system replaced below. The
        // audio system is kept, so groups, mixer values and sounding voices in the service are not
        // cleared by the fixture here.
        m_world.reset();
        GameController::ResetStatics();
        m_world = std::make_unique<World>();
        SceneLoader::Install(*m_world);
        m_tweenSystem = std::make_unique<TweenSystem>(TweenService::Instance());
        m_world->AddSystem(m_tweenSystem.get());
        m_world->AddSystem(m_audioSystem.get());
    }

    AudioService& Audio() { return m_audioSystem->Service(); }
    // The fallback for an unknown parameter lies far outside the range the tests expect, -80 to 1,
    // so a missing parameter fails the comparison instead of passing as zero.
    float Parameter(std::string_view name) { return Audio().GetMixerParameter(name).value_or(-1000.0f); }

    // The game's music playlist, playing its first clip, as the splash leaves it.
    void StartMenuMusic()
    {
        std::vector<std::string> music;
        for (const auto& entry : SRResources::Music::Entries())
        {
            music.emplace_back(entry.Path());
        }
        ASSERT_TRUE(Audio().Playlist().AddPlaylist("Music", music));
        ASSERT_TRUE(Audio().Playlist().Play("Music"));
        // Pins the starting track, since the boss test tells "music unchanged" from "music
        // switched" by comparing with GoldRun.
        ASSERT_EQ(Audio().Playlist().CurrentClipName(), "GoldRun");
    }

    // The game as the level select leaves it: a controller with the chosen level in slot `slot`.
    void ChooseLevel(int slot)
    {
        auto levelData = std::make_shared<LevelData>();
        // The slot is the one value that varies: 4 makes the boss level of the music test, while
        // 1, 2 and 3 serve as ordinary levels.
        levelData->Init(nullptr, nullptr, 0, slot, nullptr);
        // NewWorld resets the controller's statics, so a level has to be chosen after it and
        // before MakeLevel. Without a chosen level the scene runs by itself and makes the
        // game-wide sounds too.
        GameController::Instance()->SetLevel(levelData);
    }

    // A level scene whose scene data gives it `timeLimit` seconds, built after the other objects.
    Level* MakeLevel(float timeLimit)
    {
        // The path below the temporary root matches the Test/Quick reference in the level's JSON,
        // with the asset suffix added.
        const auto file = m_dir.Path() / "Test/Quick.asset.json";
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the level loads it.
        std::ofstream(file)
            << R"({"type": "SceneData", "fields": {"m_scene": {"Name": "Quick"}, "m_timeLimit": )"
            << timeLimit << "}}";
        // Repeated calls rewrite the same file, possibly with another time limit, so the database
        // is cleared before the level asks for it.
        AssetDatabase::Instance().Clear();
        // This only builds the objects; the tests step a frame afterwards before they look for the
        // level's sounds or music.
        SceneLoader::BuildObjects(*m_world, nlohmann::json::parse(R"({"objects": [{"name": "Level",
            "components": [{"type": "Level", "fields": {"m_sceneData": "Test/Quick"}}]}]})"),
                                  "test");
        // The loop below runs to the end of the list, so an earlier level still in the world does
        // not win. Stays null if no level was built.
        Level* level = nullptr;
        for (Level* candidate : m_world->FindObjectsOfType<Level>())
        {
            level = candidate; // the newest one
        }
        return level;
    }
    void Run(float seconds)
    {
        // Adding 0.5 rounds to the nearest step: 0.15 s is 9 steps even if the division yields
        // 8.9999, which the cast alone would cut to 8.
        for (int i = 0, n = static_cast<int>(seconds / FRAME + 0.5f); i < n; ++i)
        {
            m_world->Step(FRAME);
        }
    }
    // The one sound voice that is playing; -1 when none or several are.
    int SoundingVoice() const
    {
        // Two sounding voices give -1 as well, so a test cannot follow the wrong one by chance.
        // Music voices are not scanned, so music playing beside the sound does not count.
        int found = -1;
        for (int v = 0; v < AudioService::DEFAULT_SOUND_VOICES; ++v)
        {
            if (m_backend->IsPlaying(v))
            {
                if (found >= 0)
                {
                    return -1;
                }
                found = v;
            }
        }
        return found;
    }

    test::TempDir m_dir;
    std::vector<std::filesystem::path> m_savedRoots;
    NullAudioBackend* m_backend = nullptr;
    std::unique_ptr<AudioSystem> m_audioSystem;
    std::unique_ptr<TweenSystem> m_tweenSystem;
    // Declared after the systems, so it is destroyed before them if TearDown has not already
    // released it.
    std::unique_ptr<World> m_world;
};

// Follows the level's groups through their whole life: gathered when the level starts, played
// through its bus, rebuilt by a reset and removed with the level.
TEST_F(LevelAudioFixture, OneGroupPerDistinctTemplateRoutedThroughLevelFxAndGoneWithTheLevel)
{
    for (int i = 0; i < 5; ++i)
    {
        m_world->CreateObject("Fan")->AddComponent<FanLikeElement>();
    }
    m_world->CreateObject("FlipperFan")->AddComponent<FlipperAndFanElement>();
    m_world->CreateObject("Magnet")->AddComponent<MagnetLikeSource>();
    // An inactive source that repeats a name already used by an active one must not add a second
    // Magnet group.
    GameObject* hidden = m_world->CreateObject("HiddenMagnet");
    hidden->AddComponent<MagnetLikeSource>();
    hidden->SetActive(false);
    ChooseLevel(1); // in the game: the game-wide groups are the game's, not the level's
    // Taken before the level exists, so the later counts measure only what the level adds.
    const int gameWideGroups = Audio().GroupCount();

    Level* level = MakeLevel(60.0f);
    ASSERT_NE(level, nullptr);
    m_world->Step(FRAME);

    LevelAudio* levelAudio = level->GetGameObject().GetComponent<LevelAudio>();
    ASSERT_NE(levelAudio, nullptr) << "the level adds its LevelAudio to its own object";
    std::vector<std::string> names;
    for (const auto& [name, entry] : levelAudio->Groups())
    {
        names.push_back(name);
    }
    // Order is compared as well as content, so the groups must be listed in this sequence.
    EXPECT_EQ(names, (std::vector<std::string>{"FanSwoop", "Flipper", "Magnet"}))
        << "six elements naming FanSwoop, one naming Flipper and two sources naming Magnet";
    ASSERT_NE(levelAudio->SoundGroupCreator(), nullptr);
    EXPECT_EQ(levelAudio->SoundGroupCreator()->Groups().size(), 3u);
    EXPECT_EQ(Audio().GroupCount(), gameWideGroups + 3);
    EXPECT_EQ(LevelAudio::FindBus(levelAudio->SoundGroupCreator(), "LevelFx"), "LevelFx");
    // A bus the creator does not have gives an empty name, and so does a null creator, so callers
    // need no check of their own.
    EXPECT_TRUE(LevelAudio::FindBus(levelAudio->SoundGroupCreator(), "Music").empty());
    EXPECT_TRUE(LevelAudio::FindBus(nullptr, "LevelFx").empty());

    const GameObject* creatorObject = nullptr;
    for (Transform* child : level->GetTransform().Children())
    {
        if (child->GetGameObject().GetComponent<LevelSoundGroupCreator>())
        {
            creatorObject = &child->GetGameObject();
        }
    }
    EXPECT_NE(creatorObject, nullptr) << "the creator lives under the level's object";

    for (const char* group : {"FanSwoop", "Flipper", "Magnet"})
    {
        // The play is recorded at once, so the last record belongs to this call and shows which
        // group and bus it used.
        ASSERT_TRUE(Audio().PlaySound(group, 1.0f, 1.0f)) << group;
        const auto records = m_backend->Records();
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back().group, group);
        EXPECT_EQ(records.back().bus, "LevelFx") << group;
    }

    // A second reset builds the level's groups anew instead of adding to them.
    levelAudio->Reset();
    // Still three above the starting count; a reset that kept the old groups beside new ones would
    // give six.
    EXPECT_EQ(Audio().GroupCount(), gameWideGroups + 3);
    EXPECT_TRUE(Audio().HasGroup("Flipper"));

    m_world->Destroy(&level->GetGameObject());
    // Destruction is completed by the step, so the groups are counted after it.
    m_world->Step(FRAME);
    EXPECT_EQ(Audio().GroupCount(), gameWideGroups) << "the level's groups go with its scene";
    EXPECT_FALSE(Audio().HasGroup("FanSwoop"));
}

TEST_F(LevelAudioFixture, LevelFxPitchFollowsASlowedOrStoppedGameAndTheResetRestoresIt)
{
    m_world->CreateObject("Flipper")->AddComponent<FlipperAndFanElement>();
    // No level is chosen, so this level also makes the game-wide groups, among them the Pressed
    // sound played further down.
    Level* level = MakeLevel(60.0f);
    m_world->Step(FRAME);
    EXPECT_EQ(Parameter("LevelFxPitch"), 1.0f);
    EXPECT_EQ(Parameter("LevelFxVolume"), 0.0f);

    struct Case
    {
        float timeScale;
        float pitch;
    };
    // The half-speed case has to stay last: it leaves the pitch at 0.5 + 0.5 x 0.5 = 0.75, the
    // value still expected after the time scale returns to 1.
    for (const Case c : {Case{0.1f, 0.55f}, Case{0.0f, 0.5f}, Case{0.5f, 0.75f}})
    {
        SCOPED_TRACE(c.timeScale);
        // The group varies its pitch a little: the bus multiplies whatever the play's own pitch is.
        ASSERT_TRUE(Audio().PlaySound("Flipper", 1.0f, 1.0f));
        // The play's own pitch, before the bus is applied, is the base for the product checked
        // after the step.
        const float ownPitch = m_backend->Records().back().pitch;
        const int voice = SoundingVoice();
        ASSERT_GE(voice, 0);
        Time::SetTimeScale(c.timeScale);
        m_world->Step(FRAME);
        EXPECT_FLOAT_EQ(Parameter("LevelFxPitch"), c.pitch) << "pitch = 0.5 + 0.5 x time scale";
        EXPECT_FLOAT_EQ(m_backend->VoicePitch(voice), ownPitch * c.pitch)
            << "a sounding level voice follows the bus";
        ASSERT_TRUE(Audio().PlaySound("Flipper", 1.0f, 1.0f));
        const auto played = m_backend->Records().back();
        EXPECT_FLOAT_EQ(played.finalPitch, played.pitch * c.pitch) << "a new play starts at the bus pitch";
        // SoundingVoice needs exactly one sounding voice, so both plays are stopped before the
        // next case starts its own.
        Audio().StopAllSounds();
    }

    // The menu's sounds are not the level's: they keep their pitch.
    ASSERT_TRUE(Audio().PlaySound("Pressed", 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(m_backend->Records().back().finalPitch, m_backend->Records().back().pitch);
    Audio().StopAllSounds();

    Time::SetTimeScale(1.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(Parameter("LevelFxPitch"), 0.75f) << "returning to full speed does not restore the pitch";

    // The volume has not moved so far in this test, so it is lowered by hand to give the restart
    // something to restore.
    Audio().SetMixerParameter("LevelFxVolume", -30.0f);
    level->Restart();
    EXPECT_EQ(Parameter("LevelFxPitch"), 1.0f) << "the reset restores the pitch";
    EXPECT_EQ(Parameter("LevelFxVolume"), 0.0f) << "and the volume";

    Time::SetTimeScale(0.0f);
    // Setting the time scale alone is not relied on to move the pitch; the level picks it up
    // during a step.
    m_world->Step(FRAME);
    ASSERT_FLOAT_EQ(Parameter("LevelFxPitch"), 0.5f);
    level->HandleContinueGameplayStart();
    EXPECT_EQ(Parameter("LevelFxPitch"), 1.0f) << "play resuming after a continue restores it too";

    // The pause screen's flag stops the game; leaving it toggles back at full speed.
    PauseScreen::SetPaused(true);
    // Read without a step in between, so the pause itself must set the pitch.
    EXPECT_FLOAT_EQ(Parameter("LevelFxPitch"), 0.5f);
    PauseScreen::SetPaused(false);
    EXPECT_EQ(Parameter("LevelFxPitch"), 1.0f) << "resuming from a pause plays at full pitch";
}

TEST_F(LevelAudioFixture, FadeOutReachesSilenceOneRealSecondAfterTheEndWhateverTheTimeScale)
{
    for (const float timeScale : {1.0f, 0.1f, 0.0f})
    {
        SCOPED_TRACE(timeScale);
        // Each case gets its own world but the same audio service, so the volume the last case
        // restored is where this one begins.
        NewWorld();
        m_world->CreateObject("Flipper")->AddComponent<FlipperAndFanElement>();
        Level* level = MakeLevel(60.0f);
        int ends = 0;
        ScopedConnection end = Level::OnLevelEnd.Subscribe([&](Level&) { ++ends; });
        // No goals: the level by itself wins on its first running frame, 4 s in.
        for (int i = 0; i < 600 && ends == 0; ++i)
        {
            m_world->Step(FRAME);
        }
        ASSERT_EQ(ends, 1);
        ASSERT_TRUE(Audio().PlaySound("Flipper", 1.0f, 1.0f));
        const int voice = SoundingVoice();
        ASSERT_GE(voice, 0);
        // Slowed only after the end has fired; a time scale of 0 from the start could keep the
        // level from ever reaching it.
        Time::SetTimeScale(timeScale);

        Run(0.5f);
        const float halfway = Parameter("LevelFxVolume");
        // Loose bounds show that the fade is under way without fixing the shape of its curve.
        EXPECT_LT(halfway, -1.0f);
        EXPECT_GT(halfway, -80.0f);
        Run(0.45f);
        EXPECT_GT(Parameter("LevelFxVolume"), -80.0f) << "not before one second";
        // The three runs are 30, 27 and 6 steps, so the checks fall at 0.95 s and 1.05 s, on
        // either side of the one-second mark.
        Run(0.1f);
        EXPECT_EQ(Parameter("LevelFxVolume"), -80.0f);
        // Compared with exact zero: the lowest bus volume must mute the voice, not merely make it
        // very quiet.
        EXPECT_EQ(m_backend->VoiceGain(voice), 0.0f) << "the level's sounds are silent";

        Time::SetTimeScale(1.0f);
        level->Restart();
        EXPECT_EQ(Parameter("LevelFxVolume"), 0.0f) << "the next reset brings the volume back";
        // The voice is still playing, though silent, and would count as a second one in the next
        // case.
        Audio().StopAllSounds();
    }
}

TEST_F(LevelAudioFixture, BossMusicStartsAtTheBossCountdownAndTheNextOrdinaryLevelEndsIt)
{
    StartMenuMusic();
    ChooseLevel(4);
    Level* boss = MakeLevel(60.0f);
    m_world->Step(FRAME);
    EXPECT_EQ(Audio().Playlist().CurrentClipName(), "GoldRun") << "not at the boss level's init";
    boss->TweenToGameCameraAndThenStartCountdown(nullptr);
    // 54 steps here and 9 more below put the checks at 0.9 s and 1.05 s, around the countdown that
    // comes 1 s into the tween.
    Run(0.9f);
    EXPECT_EQ(Audio().Playlist().CurrentClipName(), "GoldRun") << "not during the intro camera tween";
    Run(0.15f);
    EXPECT_EQ(Audio().Playlist().CurrentClipName(), "Boss") << "at the countdown";
    EXPECT_TRUE(LevelAudio::CurrentlyPlayingBossAudioClip());

    boss->Restart();
    EXPECT_EQ(Audio().Playlist().CurrentClipName(), "Boss") << "restarts keep the boss track";

    // The boss level is gone before the next one is built, so the change of track comes from the
    // new level's start.
    m_world->Destroy(&boss->GetGameObject());
    m_world->Step(FRAME);
    ChooseLevel(2);
    MakeLevel(60.0f);
    m_world->Step(FRAME);
    // Ending the boss track moves the playlist on to SecondTwo; it does not go back to GoldRun,
    // which played before the boss.
    EXPECT_EQ(Audio().Playlist().CurrentClipName(), "SecondTwo")
        << "an ordinary level's init ends the boss track";
    EXPECT_FALSE(LevelAudio::CurrentlyPlayingBossAudioClip());

    // Puts on a track that is neither boss nor menu music, so an ordinary level that always
    // changed the music would be noticed.
    ASSERT_TRUE(Audio().Playlist().TriggerClip("UI"));
    ChooseLevel(3);
    MakeLevel(60.0f);
    m_world->Step(FRAME);
    EXPECT_EQ(Audio().Playlist().CurrentClipName(), "UI") << "other music is left alone";
}

TEST_F(LevelAudioFixture, ALevelByItselfCreatesTheGameWideSoundsAndMusic)
{
    const int before = Audio().GroupCount();
    ASSERT_FALSE(Audio().HasGroup("BallCollision"));
    MakeLevel(60.0f);
    m_world->Step(FRAME);
    EXPECT_TRUE(Audio().HasGroup("BallCollision"));
    // The level has no sound sources of its own, so the increase must equal the number of
    // game-wide entries exactly.
    EXPECT_EQ(Audio().GroupCount(),
              before + static_cast<int>(SRResources::Templates::Audio::AudioManagerGroups::Entries().size()));
    EXPECT_EQ(Audio().Playlist().CurrentPlaylistName(), "Music") << "and the music plays";

    // In the game a chosen level finds them made by the game, and adds nothing.
    m_world.reset();
    // The new service starts without groups or playlists, so finding either afterwards would mean
    // that the chosen level had made them. The world above is reset first because it points at the
    // old audio system.
    NewAudio(true);
    NewWorld();
    ChooseLevel(1);
    MakeLevel(60.0f);
    m_world->Step(FRAME);
    EXPECT_FALSE(Audio().HasGroup("BallCollision"));
    EXPECT_FALSE(Audio().Playlist().HasPlaylist("Music"));
}

} // namespace
} // namespace tw
