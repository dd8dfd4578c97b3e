#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/ResourceEntry.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace tw
{

class AudioService;
class DynamicSoundGroupCreator;
class Level;
class LevelSoundGroupCreator;

// A level's sound: the sound groups its elements play, created for this level only and routed
// through the "LevelFx" bus, whose volume and pitch (the mixer parameters "LevelFxVolume" in
// decibels and "LevelFxPitch" as a factor) the level controls; and the switch to the boss music.
// The level adds one to its own object when it is created and calls Reset() on its first frame,
// before raising OnLevelInit.
//
// - Awake: when the scene runs without a chosen level (no game controller, or one without
//   CurrentLevelData), creates the game-wide audio: the game-wide groups, the "Music" playlist,
//   playing. Then subscribes to the level events (init, reset, countdown, end, continue) and to
//   the pause screen's OnPauseToggled.
// - Update: while the time scale is below 1, "LevelFxPitch" = 0.5 + 0.5 x time scale (0.55 at
//   0.1, 0.5 at 0); likewise whenever the pause toggles (OnPauseToggled). Returning to 1 leaves the pitch
//   where it was: the next reset, or play resuming after a continue, sets it back to 1 and the volume to 0
//   dB.
// - OnLevelEnd: fades "LevelFxVolume" to -80 dB over LEVEL_FX_FADE_DURATION seconds of real time,
//   so the fade takes one real second whatever the time scale does meanwhile.
// - Boss music: at init a non-boss level switches a playing "Boss" clip to "SecondTwo"; at the
//   countdown a boss level (slot 4) switches to "Boss". So the boss track starts with the boss
//   level's countdown, survives its restarts and ends at the next ordinary level's init.
// - OnDestroy: unsubscribes and kills the fade; the creator under this object goes with the scene
//   and removes the level's groups.
//
// The mixer parameters are global; the level leaves them as it last set them. Without a "LevelFx"
// bus in the creator template, the level logs an error and leaves volume and pitch alone.
class LevelAudio : public Component
{
public:
    using GroupMap = std::map<std::string, ResourceEntry, std::less<>>;

    static constexpr float LEVEL_FX_FADE_DURATION = 1.0f;
    static constexpr std::string_view LEVEL_FX_VOL_PARAMER_NAME = "LevelFxVolume";
    static constexpr std::string_view LEVEL_FX_PITCH_PARAMER_NAME = "LevelFxPitch";
    static constexpr std::string_view LEVEL_FX_BUS_NAME = "LevelFx";
    static constexpr std::string_view MUSIC_PLAYLIST_NAME = "Music";
    static constexpr std::string_view BOSS_CLIP_NAME = "Boss";
    static constexpr std::string_view NON_BOSS_CLIP_NAME = "SecondTwo";
    // The end of the fade: silence on the mixer's decibel scale.
    static constexpr float LEVEL_FX_SILENT_VOLUME = -80.0f;

    LevelAudio();
    ~LevelAudio() override;

    // Collects the sound-group templates of every interactive element and every HasLevelAudio in
    // the loaded scenes (inactive ones too), and creates this level's groups from them, replacing
    // the groups of an earlier call.
    void Reset();
    // Add templates to m_groups under their names; a name already present is kept as it is.
    void AddGroups(std::span<const ResourceEntry> templates);
    void AddGroup(const ResourceEntry& groupTemplate);
    // Instantiates the creator template under this object, adds a group per template, named with
    // its pre-cloned name, and registers them with the audio service. A template that is no sound
    // group or cannot be read is logged and left out. Never null.
    LevelSoundGroupCreator* CreateLevelAudio(const GroupMap& groups);

    // The first of the creator's buses named exactly `busName`; empty when there is none (or no
    // creator).
    static std::string_view FindBus(const DynamicSoundGroupCreator* creator, std::string_view busName);

    // "LevelFxVolume" to 0 dB and "LevelFxPitch" to 1; stops a running fade.
    void ResetLevelFx(Level& level);
    // "LevelFxPitch" to 1 - 0.5 x (1 - time scale).
    void RefreshLevelFxPitch();
    // The pause screen's toggle: the pitch follows the time scale the pause left (so resuming
    // from a pause plays the level's sounds at full pitch again).
    void OnPauseToggled(bool paused);

    // An exposed mixer parameter; 0 for one the mixer does not have.
    static float MixerVolume(const AudioService& mixer, std::string_view name);
    static void SetMixerVolume(AudioService& mixer, std::string_view name, float volume);

    // The music playlist has a current clip and it is "Boss".
    static bool CurrentlyPlayingBossAudioClip();

    const GroupMap& Groups() const { return m_groups; }
    // Null before Reset.
    DynamicSoundGroupCreator* SoundGroupCreator() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(TypeDescriptor<LevelAudio>&) {}

private:
    // Whether this scene was loaded without a level being chosen.
    bool RunsWithoutChosenLevel() const;
    void CreateAudioManager();
    bool HasLevelFxBus() const;
    void HandleLevelInit(Level& level);
    void HandleCountdownStart(Level& level);
    void HandleLevelEnd(Level& level);
    void Unsubscribe();

    GroupMap m_groups;
    Ref<LevelSoundGroupCreator> m_soundGroupCreator;
    Tween m_fadeTween;
    ScopedConnection m_levelInitConnection;
    ScopedConnection m_levelResetConnection;
    ScopedConnection m_levelEndConnection;
    ScopedConnection m_countdownStartConnection;
    ScopedConnection m_continueGameplayStartConnection;
    ScopedConnection m_pauseToggledConnection;
};

} // namespace tw
