#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/PlaylistController.h"
#include "platform/audio/SoundGroupDesc.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw
{

// The game's sound: clips, named sound groups, mixer buses and the music playlist, over one
// AudioBackend. Main thread only; one instance lives for the whole run.
//
// Buses form a tree: "Master" at the root, "Music" and "SFX" under it, "LevelFx" under "SFX", and
// any further bus a group names under "SFX". Each bus has a volume in decibels (-80 and below is
// silence, 0 is unchanged) and a pitch factor; a voice's gain and pitch are its own times those of
// every bus from its bus up to the root, and a bus change reaches voices already playing. The
// mixer parameters are the buses' "<Bus>Volume" and "<Bus>Pitch" ("LevelFxVolume", "LevelFxPitch",
// "MusicVolume", "SFXVolume"); they keep their values while groups come and go.
//
// Voices: the backend's voices minus MUSIC_VOICES form the sound pool; the playlist owns the last
// MUSIC_VOICES. A play first respects its group's voice limit (taking the group's oldest voice),
// then takes a free voice, and when every voice is busy takes the quietest one (oldest among
// equals). Plays therefore never fail for want of voices.
//
// PlaySound, StopSound, IsPlaying, SetMixerParameter and Update never allocate. Creating and
// removing groups and loading clips do, and are meant for level start and end.
class AudioService
{
public:
    static constexpr int DEFAULT_SOUND_VOICES = 32;
    static constexpr int MUSIC_VOICES = 2;
    static constexpr int MAX_PENDING_PLAYS = 64;
    static constexpr float SILENT_DB = -80.0f;

    // Takes the backend (it must have more than MUSIC_VOICES voices).
    explicit AudioService(std::unique_ptr<AudioBackend> backend);
    ~AudioService();
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    // OpenAL on the default device, else a silent loopback device, else the null backend: always
    // something to play on.
    static std::unique_ptr<AudioBackend> CreateDefaultBackend(int soundVoices = DEFAULT_SOUND_VOICES);

    AudioBackend& Backend() { return *m_backend; }
    PlaylistController& Playlist() { return m_playlist; }

    // --- Clips -------------------------------------------------------------------------------
    // Where clip paths are looked up: "<root>/<path>.wav".
    void SetAssetRoot(std::filesystem::path root) { m_assetRoot = std::move(root); }
    const std::filesystem::path& AssetRoot() const { return m_assetRoot; }
    // Registers decoded data under `path` (replacing nothing: false if the path is known).
    bool AddClip(std::string path, AudioClip clip);
    // Loads "<root>/<path>.wav" once; later calls reuse it. False (logged) when it cannot be read.
    bool LoadClip(std::string_view path);
    bool HasClip(std::string_view path) const { return FindClip(path) >= 0; }

    // --- Sound groups ------------------------------------------------------------------------
    // Registers a group, loading its clips; clips that cannot be loaded are left out (logged),
    // and a group with no clip left is refused. A group of the same name is replaced. The group's
    // bus is created under "SFX" when it does not exist yet.
    bool CreateGroup(const SoundGroupDesc& desc);
    // Stops the group's voices and cancels its delayed plays; false when there is no such group.
    bool RemoveGroup(std::string_view name);
    bool HasGroup(std::string_view name) const { return FindGroup(name) >= 0; }
    int GroupCount() const;

    // Plays a clip of the group at the group's volume x `volumeFactor` and at `pitch` (the group's
    // own pitch when none is given), after `delaySeconds` of real time. An unknown group is
    // logged and nothing plays. False when nothing was started or scheduled.
    bool PlaySound(std::string_view name, float volumeFactor = 1.0f,
                   std::optional<float> pitch = std::nullopt, float delaySeconds = 0.0f);
    // Stops the group's voices and its delayed plays.
    void StopSound(std::string_view name);
    // True while a voice of the group sounds or a delayed play of it waits.
    bool IsPlaying(std::string_view name) const;
    void StopAllSounds();
    // Sound-pool voices now sounding (music voices not counted).
    int ActiveVoiceCount() const;
    int SoundVoiceCount() const { return m_soundVoices; }

    // --- Buses and mixer parameters ------------------------------------------------------------
    // Adds a bus under `parent`; true when it exists afterwards (also when it already did).
    bool CreateBus(std::string_view name, std::string_view parent = "SFX");
    bool HasBus(std::string_view name) const { return FindBus(name) >= 0; }
    // "<Bus>Volume" in decibels (clamped to [-80, 20]) or "<Bus>Pitch" as a factor (clamped to
    // [0.01, 4]). False (logged) for a parameter no bus exposes.
    bool SetMixerParameter(std::string_view name, float value);
    std::optional<float> GetMixerParameter(std::string_view name) const;

    // Once per frame with real (unscaled) time: starts delayed plays that are due, advances the
    // music fades and lets the backend keep time.
    void Update(double realDeltaSeconds);

    // The random source behind clip choice and pitch variation; seeded for repeatable tests.
    void SetRandomSeed(std::uint32_t seed) { m_random = seed != 0 ? seed : 1u; }

    static float DecibelsToGain(float db);

private:
    friend class PlaylistController;

    struct Clip
    {
        std::string path;
        std::string name; // last path component: what playlists call the clip
        AudioBackend::BufferId buffer = AudioBackend::NO_BUFFER;
    };
    struct Bus
    {
        std::string name;
        int parent = -1;
        float volumeDb = 0.0f;
        float pitch = 1.0f;
    };
    struct Group
    {
        SoundGroupDesc desc;
        std::vector<int> clips;
        int bus = 0;
        int nextClip = 0;
        int lastClip = -1;
        bool used = false;
    };
    struct Voice
    {
        int group = -1;
        int bus = 0;
        float volume = 0.0f;
        float pitch = 1.0f;
        std::uint64_t serial = 0;
        bool active = false;
    };
    struct PendingPlay
    {
        int group = -1;
        float volumeFactor = 1.0f;
        float pitch = 1.0f;
        bool hasPitch = false;
        double remaining = 0.0;
    };

    int FindClip(std::string_view path) const;
    int FindGroup(std::string_view name) const;
    int FindBus(std::string_view name) const;
    float BusGain(int bus) const;
    float BusPitch(int bus) const;
    bool VoiceBusy(int voice);
    int AcquireVoice(int group);
    void StartGroupVoice(int group, float volumeFactor, bool hasPitch, float pitch);
    void StopGroupVoices(int group);
    void RefreshVoices();
    float NextRandom(); // uniform in [0, 1)

    std::unique_ptr<AudioBackend> m_backend;
    std::filesystem::path m_assetRoot;
    std::vector<Clip> m_clips;
    std::vector<Bus> m_buses;
    std::vector<Group> m_groups;
    std::vector<Voice> m_voices;
    std::array<PendingPlay, MAX_PENDING_PLAYS> m_pending{};
    int m_pendingCount = 0;
    int m_soundVoices = 0;
    int m_musicBus = 0;
    std::uint64_t m_serial = 0;
    std::uint32_t m_random = 0x9E3779B9u;
    PlaylistController m_playlist;
};

} // namespace tw
