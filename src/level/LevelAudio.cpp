/*
 * Turns the sound templates of a level's elements into registered groups and steers two global
 * mixer parameters and the music playlist from level events. Awake connects the events; Reset
 * gathers templates into m_groups and hands that map to CreateLevelAudio, whose result is kept in
 * m_soundGroupCreator. The methods that write volume or pitch first ask that creator for its bus,
 * so they leave the mixer alone until Reset has built one. m_fadeTween ties the end of a level to
 * its next start: HandleLevelEnd starts the fade and ResetLevelFx cancels it.
 */
#include "level/LevelAudio.h"

#include "data/LevelData.h"
#include "elements/InteractiveElement.h"
#include "game/GameController.h"
#include "game/SRResources.h"
#include "level/HasLevelAudio.h"
#include "level/Level.h"
#include "level/LevelSoundGroupCreator.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/DynamicSoundGroupCreator.h"
#include "platform/audio/SoundGroupLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/SceneLoader.h"
#include "platform/tween/TweenService.h"
#include "ui/screens/PauseScreen.h"
#include "util/SceneObjectExtension.h"

#include <optional>
#include <string>
#include <vector>

namespace tw
{

namespace
{

// Checks the kind, then the file, and logs which of the two failed. Callers skip an empty result
// and go on with the next entry, so one bad template costs one group and not the whole set.
std::optional<SoundGroupDesc> LoadGroup(const ResourceEntry& entry)
{
    if (!entry.IsKind(AssetKind::SoundGroup))
    {
        Log::Error(Concat(entry.Path(), ": not a sound group; the level leaves it out"));
        return std::nullopt;
    }
    const auto file = AssetDatabase::Instance().Locate(entry.Path(), entry.Extension());
    if (!file)
    {
        Log::Error(Concat(entry.Path(), entry.Extension(), ": no such sound group"));
        return std::nullopt;
    }
    return SoundGroupLoader::LoadFile(*file);
}

// A level without data counts as an ordinary one: it does not start the boss clip, and its init
// switches a playing boss clip away.
bool IsBossLevel(const Level& level)
{
    return level.Data() && level.Data()->IsBossLevel();
}

} // namespace

LevelAudio::LevelAudio() = default;

LevelAudio::~LevelAudio()
{
    // A world torn down without OnDestroy must not leave the fade driving a freed component.
    TweenService::Instance().KillTarget(this);
}

void LevelAudio::Awake()
{
    if (RunsWithoutChosenLevel())
    {
        CreateAudioManager();
    }
    // The handlers capture this, so the connections are kept as members and cut in OnDestroy.
    m_levelInitConnection = Level::OnLevelInit.Subscribe([this](Level& level) { HandleLevelInit(level); });
    m_levelResetConnection = Level::OnLevelReset.Subscribe([this](Level& level) { ResetLevelFx(level); });
    m_levelEndConnection = Level::OnLevelEnd.Subscribe([this](Level& level) { HandleLevelEnd(level); });
    m_countdownStartConnection =
        Level::OnCountdownStart.Subscribe([this](Level& level) { HandleCountdownStart(level); });
    // Continuing after a level end needs the same work as a restart: stop the fade, then restore
    // volume and pitch.
    m_continueGameplayStartConnection =
        Level::OnLevelContinueGameplayStart.Subscribe([this](Level& level) { ResetLevelFx(level); });
    m_pauseToggledConnection =
        PauseScreen::OnPauseToggled.Subscribe([this](bool paused) { OnPauseToggled(paused); });
}

void LevelAudio::OnDestroy()
{
    Unsubscribe();
    // Finds the fade by its target, which works because HandleLevelEnd tags the tween with
    // SetTarget(this).
    TweenService::Instance().KillTarget(this);
}

void LevelAudio::Unsubscribe()
{
    m_levelInitConnection.Disconnect();
    m_levelResetConnection.Disconnect();
    m_levelEndConnection.Disconnect();
    m_countdownStartConnection.Disconnect();
    m_continueGameplayStartConnection.Disconnect();
    m_pauseToggledConnection.Disconnect();
}

// A controller that exists but has no level data gives the same answer as no controller at all.
bool LevelAudio::RunsWithoutChosenLevel() const
{
    // Looked up rather than GameController::Instance(): asking must not create the controller in
    // the middle of the scene's load; the level does that on its first frame.
    const GameController* controller = GetGameObject().GetWorld().FindFirstObjectOfType<GameController>(true);
    return controller == nullptr || controller->CurrentLevelData() == nullptr;
}

// Each part is created just where it is missing: a set asset root is kept, groups that exist are
// skipped and an existing playlist is not added again.
void LevelAudio::CreateAudioManager()
{
    AudioService& audio = AudioSystem::Current();
    const auto& roots = AssetDatabase::Instance().Roots();
    // Clips are synthesised into the second asset root (generated content).
    if (audio.AssetRoot().empty() && roots.size() > 1)
    {
        audio.SetAssetRoot(roots[1]);
    }
    for (const ResourceEntry& entry : SRResources::Templates::Audio::AudioManagerGroups::Entries())
    {
        if (audio.HasGroup(entry.Name()))
        {
            continue;
        }
        if (std::optional<SoundGroupDesc> desc = LoadGroup(entry))
        {
            audio.CreateGroup(*desc);
        }
    }
    PlaylistController& playlist = audio.Playlist();
    if (!playlist.HasPlaylist(MUSIC_PLAYLIST_NAME))
    {
        std::vector<std::string> clips;
        for (const ResourceEntry& entry : SRResources::Music::Entries())
        {
            clips.emplace_back(entry.Path());
        }
        playlist.AddPlaylist(std::string(MUSIC_PLAYLIST_NAME), clips);
    }
    // Asked again instead of using an else, so Play runs for a playlist that was already there as
    // well as for one just added.
    if (playlist.HasPlaylist(MUSIC_PLAYLIST_NAME))
    {
        playlist.Play(MUSIC_PLAYLIST_NAME);
    }
}

void LevelAudio::Reset()
{
    // Without this, templates of elements that have gone since the last call would come back as
    // groups.
    m_groups.clear();
    World& world = GetGameObject().GetWorld();
    // Interactive elements go first, and AddGroup keeps the first template of a name, so theirs
    // win over a HasLevelAudio template of the same name.
    for (const InteractiveElement* element : world.FindObjectsOfType<InteractiveElement>(true))
    {
        AddGroups(element->AudioResources());
    }
    for (const HasLevelAudio* source : world.FindObjectsOfType<HasLevelAudio>(true))
    {
        AddGroups(source->AudioResources());
    }
    if (LevelSoundGroupCreator* previous = m_soundGroupCreator.Get())
    {
        // The old groups go now, before the new creator registers groups of the same names.
        world.DestroyImmediate(&previous->GetGameObject());
    }
    m_soundGroupCreator = CreateLevelAudio(m_groups);
}

void LevelAudio::AddGroups(std::span<const ResourceEntry> templates)
{
    for (const ResourceEntry& entry : templates)
    {
        AddGroup(entry);
    }
}

void LevelAudio::AddGroup(const ResourceEntry& groupTemplate)
{
    // try_emplace leaves an existing key untouched: ten elements that share one template give one
    // entry, hence one group.
    m_groups.try_emplace(std::string(groupTemplate.Name()), groupTemplate);
}

LevelSoundGroupCreator* LevelAudio::CreateLevelAudio(const GroupMap& groups)
{
    const ResourceEntry& creatorTemplate = SRResources::Templates::Audio::DynamicSoundGroupCreator();
    World& world = GetGameObject().GetWorld();
    GameObject* object = SceneLoader::Instantiate(world, creatorTemplate.Path(), &GetTransform());
    // A template that cannot be instantiated is replaced by a bare object. That object has no
    // holder component, so it also passes through the branch below, which logs the error and adds
    // one.
    if (object == nullptr)
    {
        object = world.CreateObject(std::string(creatorTemplate.Name()));
        SceneObjectExtension::ParentTo(*object, *this);
    }
    LevelSoundGroupCreator* holder = object->GetComponent<LevelSoundGroupCreator>();
    if (holder == nullptr)
    {
        Log::Error(Concat(creatorTemplate.Path(), creatorTemplate.Extension(),
                          ": no LevelSoundGroupCreator; the level's sounds have no buses of their own"));
        holder = object->AddComponent<LevelSoundGroupCreator>();
    }
    DynamicSoundGroupCreator* creator = holder->Creator();
    // Returning here leaves the groups unregistered. SoundGroupCreator() then gives null, so
    // HasLevelFxBus is false and the volume and pitch methods do nothing.
    if (creator == nullptr)
    {
        Log::Error(Concat(creatorTemplate.Path(), creatorTemplate.Extension(),
                          ": the sound-group creator is inactive; the level plays without its sounds"));
        return holder;
    }
    // A missing bus is reported but does not stop the work: the groups are still added and
    // registered.
    if (FindBus(creator, LEVEL_FX_BUS_NAME).empty())
    {
        Log::Error(Concat(creatorTemplate.Path(), creatorTemplate.Extension(), ": no \"", LEVEL_FX_BUS_NAME,
                          "\" bus; the level cannot set the volume and pitch of its sounds"));
    }
    for (const auto& [name, entry] : groups)
    {
        if (std::optional<SoundGroupDesc> desc = LoadGroup(entry))
        {
            // Replaces the name read from the file with one derived from the map key.
            desc->name = SceneObjectExtension::PreClonedName(name);
            creator->AddGroup(std::move(*desc));
        }
    }
    // Comes after the loop so that one call covers every group added above.
    creator->RegisterGroups();
    return holder;
}

DynamicSoundGroupCreator* LevelAudio::SoundGroupCreator() const
{
    const LevelSoundGroupCreator* holder = m_soundGroupCreator.Get();
    return holder ? holder->Creator() : nullptr;
}

std::string_view LevelAudio::FindBus(const DynamicSoundGroupCreator* creator, std::string_view busName)
{
    return creator ? creator->FindBus(busName) : std::string_view();
}

// Looked up on each call because Reset can replace the creator. It keeps a level without the bus
// from changing mixer parameters that outlive it.
bool LevelAudio::HasLevelFxBus() const
{
    return !FindBus(SoundGroupCreator(), LEVEL_FX_BUS_NAME).empty();
}

void LevelAudio::ResetLevelFx(Level&)
{
    // Must come before the writes: a fade still running would overwrite the 0 dB on its next step.
    m_fadeTween.Kill();
    if (!HasLevelFxBus())
    {
        return;
    }
    AudioService& mixer = AudioSystem::Current();
    SetMixerVolume(mixer, LEVEL_FX_VOL_PARAMER_NAME, 0.0f);
    SetMixerVolume(mixer, LEVEL_FX_PITCH_PARAMER_NAME, 1.0f);
}

void LevelAudio::RefreshLevelFxPitch()
{
    if (!HasLevelFxBus())
    {
        return;
    }
    // At time scale 0.4 this gives 1 - 0.5 x 0.6 = 0.7, so the pitch drops half as far as time
    // slows.
    SetMixerVolume(AudioSystem::Current(), LEVEL_FX_PITCH_PARAMER_NAME,
                   1.0f - 0.5f * (1.0f - Time::TimeScale()));
}

// The flag is ignored because pausing and resuming both just re-read the current time scale.
void LevelAudio::OnPauseToggled(bool)
{
    RefreshLevelFxPitch();
}

float LevelAudio::MixerVolume(const AudioService& mixer, std::string_view name)
{
    // On a decibel scale 0 means unattenuated, so a missing volume parameter reads as full level,
    // not as silence.
    return mixer.GetMixerParameter(name).value_or(0.0f);
}

// Also used for the pitch: the value is passed on unchanged, so its unit is whatever the named
// parameter uses.
void LevelAudio::SetMixerVolume(AudioService& mixer, std::string_view name, float volume)
{
    mixer.SetMixerParameter(name, volume);
}

bool LevelAudio::CurrentlyPlayingBossAudioClip()
{
    const PlaylistController& playlist = AudioSystem::Current().Playlist();
    // The clip name is read only once a current clip is known to exist.
    return playlist.HasCurrentClip() && playlist.CurrentClipName() == BOSS_CLIP_NAME;
}

void LevelAudio::Update()
{
    // Polled every frame so that a gradual slowdown is followed step by step.
    if (Time::TimeScale() < 1.0f)
    {
        RefreshLevelFxPitch();
    }
}

void LevelAudio::HandleLevelInit(Level& level)
{
    // Other music is left playing, so moving between ordinary levels does not restart the track.
    if (!IsBossLevel(level) && CurrentlyPlayingBossAudioClip())
    {
        AudioSystem::Current().Playlist().TriggerClip(NON_BOSS_CLIP_NAME);
    }
}

void LevelAudio::HandleCountdownStart(Level& level)
{
    // When a boss level restarts, its clip is already playing and is not triggered again.
    if (IsBossLevel(level) && !CurrentlyPlayingBossAudioClip())
    {
        AudioSystem::Current().Playlist().TriggerClip(BOSS_CLIP_NAME);
    }
}

void LevelAudio::HandleLevelEnd(Level&)
{
    if (!HasLevelFxBus())
    {
        return;
    }
    // Two fades at once would both write the same parameter.
    m_fadeTween.Kill();
    // The tween starts from the volume the mixer has now, for example 0 dB, and ends at -80. The
    // two lambdas capture nothing and fetch the audio service at each step, so they hold no
    // pointer to this component.
    m_fadeTween = TweenService::Instance()
                      .To([] { return MixerVolume(AudioSystem::Current(), LEVEL_FX_VOL_PARAMER_NAME); },
                          [](float volume)
                          { SetMixerVolume(AudioSystem::Current(), LEVEL_FX_VOL_PARAMER_NAME, volume); },
                          LEVEL_FX_SILENT_VOLUME, LEVEL_FX_FADE_DURATION)
                      .SetUpdate(UpdateType::Real)
                      .SetTarget(this);
}

} // namespace tw
