/*
 * Plays named groups of sound clips on a backend's fixed voices and mixes them through a tree of
 * buses. PlaySound either starts a sound at once or puts it on a pending list that Update counts
 * down; both ways end in StartGroupVoice, which picks a clip, claims a voice and hands over the
 * final gain and pitch. Voices and pending plays refer to groups by index, and groups refer to
 * clips and buses the same way, so entries must keep their places. The lowest voice numbers serve
 * sounds, and the last MUSIC_VOICES are kept out of their reach. Update has to run regularly for
 * delayed sounds to start and finished voices to be released.
 */
#include "platform/audio/AudioService.h"

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/OpenALAudioBackend.h"
#include "platform/audio/WavReader.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace tw
{

namespace
{

constexpr int MASTER_BUS = 0;
constexpr std::string_view VOLUME_SUFFIX = "Volume";
constexpr std::string_view PITCH_SUFFIX = "Pitch";
constexpr float MIN_DB = -80.0f;
constexpr float MAX_DB = 20.0f;
constexpr float MIN_PITCH = 0.01f;
constexpr float MAX_PITCH = 4.0f;

// "sfx/ui/click" gives "click", and a path without a slash comes back whole. The result is a view
// into the argument.
std::string_view LastPathPart(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

AudioService::AudioService(std::unique_ptr<AudioBackend> backend)
    : m_backend(std::move(backend)), m_playlist(*this)
{
    // At least one voice must remain for sounds: the clamp of a group's voice limit and
    // AcquireVoice both depend on it.
    if (m_backend == nullptr || m_backend->VoiceCount() <= MUSIC_VOICES)
    {
        Log::Error("audio: the backend has too few voices; playing silently");
        m_backend = std::make_unique<NullAudioBackend>(DEFAULT_SOUND_VOICES + MUSIC_VOICES);
    }
    m_soundVoices = m_backend->VoiceCount() - MUSIC_VOICES;
    m_voices.resize(static_cast<std::size_t>(m_soundVoices));
    // The order matters: MASTER_BUS, m_musicBus and the parent index 2 of LevelFx are positions in
    // this list. LevelFx therefore feeds SFX, which feeds Master.
    m_buses.push_back({"Master", -1, 0.0f, 1.0f});
    m_buses.push_back({"Music", MASTER_BUS, 0.0f, 1.0f});
    m_buses.push_back({"SFX", MASTER_BUS, 0.0f, 1.0f});
    m_buses.push_back({"LevelFx", 2, 0.0f, 1.0f});
    m_musicBus = 1;
}

AudioService::~AudioService()
{
    // All voices, the music's included, are stopped first because DestroyBuffer requires that no
    // voice still plays the buffer.
    for (int i = 0; i < m_backend->VoiceCount(); ++i)
    {
        m_backend->Stop(i);
    }
    for (Clip& clip : m_clips)
    {
        m_backend->DestroyBuffer(clip.buffer);
    }
}

std::unique_ptr<AudioBackend> AudioService::CreateDefaultBackend(int soundVoices)
{
    OpenALAudioBackend::Options options;
    // The music voices come on top, so the caller gets the full number of sound voices asked for.
    options.voiceCount = soundVoices + MUSIC_VOICES;
    std::unique_ptr<AudioBackend> backend = OpenALAudioBackend::Create(options);
    if (backend == nullptr)
    {
        Log::Warning("audio: OpenAL is unavailable; playing silently");
        backend = std::make_unique<NullAudioBackend>(soundVoices + MUSIC_VOICES);
    }
    return backend;
}

float AudioService::DecibelsToGain(float db)
{
    // Every 20 dB is a factor of ten: 0 dB gives 1, -20 dB gives 0.1. At SILENT_DB and below the
    // gain is exactly 0, not merely small.
    return db <= SILENT_DB ? 0.0f : std::pow(10.0f, db / 20.0f);
}

// --- Clips -----------------------------------------------------------------------------------

int AudioService::FindClip(std::string_view path) const
{
    for (std::size_t i = 0; i < m_clips.size(); ++i)
    {
        if (m_clips[i].path == path)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool AudioService::AddClip(std::string path, AudioClip clip)
{
    // A second clip under the same path is refused, not swapped in. LoadClip, by contrast, treats
    // a path already loaded as success.
    if (FindClip(path) >= 0)
    {
        Log::Error(Concat("audio: clip \"", path, "\" is already loaded"));
        return false;
    }
    if (clip.name.empty())
    {
        clip.name = std::string(LastPathPart(path));
    }
    // The buffer is made before the list is touched, so a clip the device refuses leaves no entry
    // behind.
    const AudioBackend::BufferId buffer = m_backend->CreateBuffer(clip);
    if (buffer == AudioBackend::NO_BUFFER)
    {
        return false;
    }
    Clip entry;
    // The name must be taken before the path is moved away on the next line.
    entry.name = std::string(LastPathPart(path));
    entry.path = std::move(path);
    entry.buffer = buffer; // the device holds the samples now: ours go with `clip`
    m_clips.push_back(std::move(entry));
    return true;
}

bool AudioService::LoadClip(std::string_view path)
{
    if (FindClip(path) >= 0)
    {
        return true;
    }
    // Paths are given without the extension: "sfx/hit" reads sfx/hit.wav under the asset root but
    // is remembered as "sfx/hit", so groups that share a clip share one buffer.
    std::filesystem::path file = m_assetRoot / std::filesystem::path(std::string(path) + ".wav");
    std::optional<AudioClip> clip = WavReader::ReadFile(file);
    if (!clip)
    {
        return false;
    }
    return AddClip(std::string(path), std::move(*clip));
}

// --- Groups ----------------------------------------------------------------------------------

int AudioService::FindGroup(std::string_view name) const
{
    for (std::size_t i = 0; i < m_groups.size(); ++i)
    {
        // Removed groups stay in the list as unused slots so that the indices of the others do not
        // shift; their slots must be skipped here.
        if (m_groups[i].used && m_groups[i].desc.name == name)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AudioService::GroupCount() const
{
    return static_cast<int>(
        std::count_if(m_groups.begin(), m_groups.end(), [](const Group& g) { return g.used; }));
}

bool AudioService::CreateGroup(const SoundGroupDesc& desc)
{
    if (desc.name.empty())
    {
        Log::Error("audio: a sound group needs a name");
        return false;
    }
    // The new group is built on the side. A failure below returns before RemoveGroup, so an
    // existing group of the same name lives on unchanged.
    Group group;
    group.desc = desc;
    // A limit of 0 would make AcquireVoice return -1 for a group with no voice playing.
    group.desc.voiceLimit = std::clamp(desc.voiceLimit, 1, m_soundVoices);
    group.desc.volume = std::max(0.0f, desc.volume);
    group.desc.pitch = std::clamp(desc.pitch, MIN_PITCH, MAX_PITCH);
    // The cap keeps the random pitch factor above zero: at 0.9 it can fall no lower than 0.1.
    group.desc.pitchVariation = std::clamp(desc.pitchVariation, 0.0f, 0.9f);
    for (const std::string& path : desc.clips)
    {
        // A clip that fails to load is left out; one playable clip is enough for the group.
        if (LoadClip(path))
        {
            group.clips.push_back(FindClip(path));
        }
    }
    if (group.clips.empty())
    {
        Log::Error(Concat("audio: sound group \"", desc.name, "\" has no playable clip"));
        return false;
    }
    const std::string_view busName = desc.bus.empty() ? std::string_view("SFX") : std::string_view(desc.bus);
    // Does nothing when the bus exists, so naming a new bus in a group is enough to create it.
    CreateBus(busName);
    group.bus = FindBus(busName);
    group.used = true;

    // Replacing a group silences the old one's voices and drops its delayed plays. The freed slot
    // can be taken by the loop below.
    RemoveGroup(desc.name);
    for (Group& slot : m_groups)
    {
        if (!slot.used)
        {
            slot = std::move(group);
            return true;
        }
    }
    m_groups.push_back(std::move(group));
    return true;
}

bool AudioService::RemoveGroup(std::string_view name)
{
    const int group = FindGroup(name);
    if (group < 0)
    {
        return false;
    }
    // This must come before the slot is freed. A voice or pending play that kept the index would
    // otherwise belong to whichever group takes the slot next.
    StopGroupVoices(group);
    Group& slot = m_groups[static_cast<std::size_t>(group)];
    slot.used = false;
    slot.desc = SoundGroupDesc();
    slot.clips.clear();
    return true;
}

// --- Playing ---------------------------------------------------------------------------------

bool AudioService::PlaySound(std::string_view name, float volumeFactor, std::optional<float> pitch,
                             float delaySeconds)
{
    const int group = FindGroup(name);
    if (group < 0)
    {
        Log::Error(Concat("audio: no sound group named \"", name, "\""));
        return false;
    }
    const bool hasPitch = pitch.has_value();
    // The 1.0 is only a filler: without a pitch from the caller, StartGroupVoice uses the group's
    // own.
    const float pitchValue = hasPitch ? std::clamp(*pitch, MIN_PITCH, MAX_PITCH) : 1.0f;
    volumeFactor = std::max(0.0f, volumeFactor);
    if (delaySeconds > 0.0f)
    {
        if (m_pendingCount >= MAX_PENDING_PLAYS)
        {
            Log::Warning(Concat("audio: too many delayed sounds; \"", name, "\" dropped"));
            return false;
        }
        // Only the request is stored. Clip, random pitch and voice are chosen when the delay ends,
        // and true here means queued, not yet heard.
        m_pending[static_cast<std::size_t>(m_pendingCount++)] = {group, volumeFactor, pitchValue, hasPitch,
                                                                 static_cast<double>(delaySeconds)};
        return true;
    }
    StartGroupVoice(group, volumeFactor, hasPitch, pitchValue);
    return true;
}

void AudioService::StartGroupVoice(int groupIndex, float volumeFactor, bool hasPitch, float pitch)
{
    Group& group = m_groups[static_cast<std::size_t>(groupIndex)];
    const int clipCount = static_cast<int>(group.clips.size());
    int choice = 0;
    if (group.desc.variation == SoundGroupDesc::Variation::InTurn)
    {
        // Three clips play as 0, 1, 2, 0 and so on.
        choice = group.nextClip % clipCount;
        group.nextClip = (choice + 1) % clipCount;
    }
    else if (clipCount > 1)
    {
        // Never the same clip twice in a row: pick among the others.
        const int candidates = group.lastClip >= 0 ? clipCount - 1 : clipCount;
        // The std::min keeps the index in range however the float product rounds.
        choice = std::min(static_cast<int>(NextRandom() * static_cast<float>(candidates)), candidates - 1);
        // Steps over the last clip. With four clips and last clip 1 there are three candidates; a
        // random 0.5 picks 1, which becomes 2, so the results are 0, 2 or 3.
        if (group.lastClip >= 0 && choice >= group.lastClip)
        {
            ++choice;
        }
    }
    group.lastClip = choice;

    float ownPitch = hasPitch ? pitch : group.desc.pitch;
    // The variation also applies to a pitch given by the caller. With 0.1, a random 0.75 gives a
    // factor of 1.05.
    if (group.desc.pitchVariation > 0.0f)
    {
        ownPitch *= 1.0f + group.desc.pitchVariation * (2.0f * NextRandom() - 1.0f);
    }
    const float volume = group.desc.volume * volumeFactor;

    // The voice may still be sounding for another play; the backend's Play cuts that off.
    const int voiceIndex = AcquireVoice(groupIndex);
    Voice& voice = m_voices[static_cast<std::size_t>(voiceIndex)];
    voice.group = groupIndex;
    voice.bus = group.bus;
    // Volume and pitch are stored without the bus share, so RefreshVoices can work out the mix
    // afresh when a bus changes.
    voice.volume = volume;
    voice.pitch = ownPitch;
    // Serials only rise, so the lower of two belongs to the older play.
    voice.serial = ++m_serial;
    voice.active = true;

    const Clip& clip = m_clips[static_cast<std::size_t>(group.clips[static_cast<std::size_t>(choice)])];
    AudioBackend::VoicePlay play;
    play.buffer = clip.buffer;
    play.gain = volume * BusGain(group.bus);
    play.pitch = ownPitch * BusPitch(group.bus);
    play.loop = group.desc.loop;
    // These names are views into the group, clip and bus entries, which is enough because the
    // backend may use them only during the call.
    play.group = group.desc.name;
    play.clip = clip.path;
    play.bus = m_buses[static_cast<std::size_t>(group.bus)].name;
    play.volume = volume;
    play.ownPitch = ownPitch;
    m_backend->Play(voiceIndex, play);
}

bool AudioService::VoiceBusy(int voice)
{
    Voice& v = m_voices[static_cast<std::size_t>(voice)];
    // The backend alone knows when a sound has ended, so asking here also releases the voice.
    // AcquireVoice and Update rely on that side effect.
    if (v.active && !m_backend->IsPlaying(voice))
    {
        v.active = false;
        v.group = -1;
    }
    return v.active;
}

int AudioService::AcquireVoice(int group)
{
    // The group's own limit first: its oldest voice makes way.
    int groupVoices = 0;
    int groupOldest = -1;
    for (int i = 0; i < m_soundVoices; ++i)
    {
        if (VoiceBusy(i) && m_voices[static_cast<std::size_t>(i)].group == group)
        {
            ++groupVoices;
            if (groupOldest < 0 || m_voices[static_cast<std::size_t>(i)].serial <
                                       m_voices[static_cast<std::size_t>(groupOldest)].serial)
            {
                groupOldest = i;
            }
        }
    }
    // At its limit a group reuses its own oldest voice even when others are free.
    if (groupVoices >= m_groups[static_cast<std::size_t>(group)].desc.voiceLimit)
    {
        return groupOldest;
    }
    for (int i = 0; i < m_soundVoices; ++i)
    {
        // The first loop has just refreshed every voice through VoiceBusy, so the flag can be read
        // directly.
        if (!m_voices[static_cast<std::size_t>(i)].active)
        {
            return i;
        }
    }
    // Every voice sounds: the quietest (as heard, buses included) goes, the oldest among equals.
    int best = 0;
    float bestGain = 0.0f;
    for (int i = 0; i < m_soundVoices; ++i)
    {
        const Voice& v = m_voices[static_cast<std::size_t>(i)];
        const float gain = v.volume * BusGain(v.bus);
        const Voice& b = m_voices[static_cast<std::size_t>(best)];
        // The first voice seeds the search. Among gains 0.5, 0.2 and 0.2 with serials 3, 9 and 4,
        // the third voice is taken.
        if (i == 0 || gain < bestGain || (gain == bestGain && v.serial < b.serial))
        {
            best = i;
            bestGain = gain;
        }
    }
    return best;
}

void AudioService::StopGroupVoices(int group)
{
    for (int i = 0; i < m_soundVoices; ++i)
    {
        Voice& v = m_voices[static_cast<std::size_t>(i)];
        if (v.active && v.group == group)
        {
            m_backend->Stop(i);
            v.active = false;
            v.group = -1;
        }
    }
    // Closes the gaps in place. `kept` never passes `i`, so no entry is overwritten before it is
    // read, and the order stays.
    int kept = 0;
    for (int i = 0; i < m_pendingCount; ++i)
    {
        if (m_pending[static_cast<std::size_t>(i)].group != group)
        {
            m_pending[static_cast<std::size_t>(kept++)] = m_pending[static_cast<std::size_t>(i)];
        }
    }
    m_pendingCount = kept;
}

void AudioService::StopSound(std::string_view name)
{
    const int group = FindGroup(name);
    if (group >= 0)
    {
        StopGroupVoices(group);
    }
}

void AudioService::StopAllSounds()
{
    // Only the sound voices are covered, so music plays on. Clearing the pending count below keeps
    // delayed sounds from starting afterwards.
    for (int i = 0; i < m_soundVoices; ++i)
    {
        m_backend->Stop(i);
        m_voices[static_cast<std::size_t>(i)].active = false;
        m_voices[static_cast<std::size_t>(i)].group = -1;
    }
    m_pendingCount = 0;
}

bool AudioService::IsPlaying(std::string_view name) const
{
    const int group = FindGroup(name);
    if (group < 0)
    {
        return false;
    }
    for (int i = 0; i < m_pendingCount; ++i)
    {
        // A sound still waiting for its delay counts as playing.
        if (m_pending[static_cast<std::size_t>(i)].group == group)
        {
            return true;
        }
    }
    for (int i = 0; i < m_soundVoices; ++i)
    {
        const Voice& v = m_voices[static_cast<std::size_t>(i)];
        // The flag can be out of date between Updates, and this const method cannot refresh it, so
        // the backend is asked as well.
        if (v.active && v.group == group && m_backend->IsPlaying(i))
        {
            return true;
        }
    }
    return false;
}

int AudioService::ActiveVoiceCount() const
{
    int count = 0;
    for (int i = 0; i < m_soundVoices; ++i)
    {
        count += m_voices[static_cast<std::size_t>(i)].active && m_backend->IsPlaying(i) ? 1 : 0;
    }
    return count;
}

// --- Buses -----------------------------------------------------------------------------------

int AudioService::FindBus(std::string_view name) const
{
    for (std::size_t i = 0; i < m_buses.size(); ++i)
    {
        if (m_buses[i].name == name)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool AudioService::CreateBus(std::string_view name, std::string_view parent)
{
    // An existing bus counts as success and keeps its parent, whatever parent is passed now.
    if (FindBus(name) >= 0)
    {
        return true;
    }
    // A parent must already be in the list, so chains always lead back to Master and the walks in
    // BusGain and BusPitch come to an end.
    const int parentIndex = FindBus(parent);
    if (name.empty() || parentIndex < 0)
    {
        Log::Error(Concat("audio: bus \"", name, "\" needs an existing parent bus, not \"", parent, "\""));
        return false;
    }
    m_buses.push_back({std::string(name), parentIndex, 0.0f, 1.0f});
    return true;
}

float AudioService::BusGain(int bus) const
{
    float gain = 1.0f;
    // Multiplies up the chain to Master, whose parent is -1. LevelFx and SFX both at -20 dB give
    // 0.1 * 0.1 = 0.01, and one silent bus silences everything below it.
    for (int b = bus; b >= 0; b = m_buses[static_cast<std::size_t>(b)].parent)
    {
        gain *= DecibelsToGain(m_buses[static_cast<std::size_t>(b)].volumeDb);
    }
    return gain;
}

float AudioService::BusPitch(int bus) const
{
    float pitch = 1.0f;
    for (int b = bus; b >= 0; b = m_buses[static_cast<std::size_t>(b)].parent)
    {
        pitch *= m_buses[static_cast<std::size_t>(b)].pitch;
    }
    return pitch;
}

bool AudioService::SetMixerParameter(std::string_view name, float value)
{
    for (Bus& bus : m_buses)
    {
        // A parameter is a bus name plus a suffix, such as "SFXVolume". The length test makes the
        // match exact; without it a bus "A" would also answer to "ABVolume".
        if (name.size() == bus.name.size() + VOLUME_SUFFIX.size() && name.starts_with(bus.name) &&
            name.ends_with(VOLUME_SUFFIX))
        {
            // std::clamp would let NaN through, so a value that is not finite becomes the lowest
            // volume; for pitch it becomes the neutral 1.
            bus.volumeDb = std::isfinite(value) ? std::clamp(value, MIN_DB, MAX_DB) : MIN_DB;
            RefreshVoices();
            return true;
        }
        if (name.size() == bus.name.size() + PITCH_SUFFIX.size() && name.starts_with(bus.name) &&
            name.ends_with(PITCH_SUFFIX))
        {
            bus.pitch = std::isfinite(value) ? std::clamp(value, MIN_PITCH, MAX_PITCH) : 1.0f;
            RefreshVoices();
            return true;
        }
    }
    Log::Error(Concat("audio: no mixer parameter named \"", name, "\""));
    return false;
}

std::optional<float> AudioService::GetMixerParameter(std::string_view name) const
{
    for (const Bus& bus : m_buses)
    {
        if (name.size() == bus.name.size() + VOLUME_SUFFIX.size() && name.starts_with(bus.name) &&
            name.ends_with(VOLUME_SUFFIX))
        {
            // This is the value after clamping, in decibels, which may differ from the one passed
            // in.
            return bus.volumeDb;
        }
        if (name.size() == bus.name.size() + PITCH_SUFFIX.size() && name.starts_with(bus.name) &&
            name.ends_with(PITCH_SUFFIX))
        {
            return bus.pitch;
        }
    }
    return std::nullopt;
}

void AudioService::RefreshVoices()
{
    for (int i = 0; i < m_soundVoices; ++i)
    {
        const Voice& v = m_voices[static_cast<std::size_t>(i)];
        if (v.active)
        {
            // Worked out from the play's own values each time, so repeated bus changes do not
            // build up error in the gain.
            m_backend->SetGain(i, v.volume * BusGain(v.bus));
            m_backend->SetPitch(i, v.pitch * BusPitch(v.bus));
        }
    }
    m_playlist.RefreshMix();
}

// --- Frame -----------------------------------------------------------------------------------

void AudioService::Update(double realDeltaSeconds)
{
    // A negative or NaN step counts as no time passed.
    const double dt = realDeltaSeconds > 0.0 ? realDeltaSeconds : 0.0;
    // Let the backend catch up first, so plays started below begin at this moment.
    m_backend->Advance(dt);
    int kept = 0;
    for (int i = 0; i < m_pendingCount; ++i)
    {
        PendingPlay play = m_pending[static_cast<std::size_t>(i)];
        play.remaining -= dt;
        // The small tolerance stops a rounding remainder from holding a due sound back for another
        // frame.
        if (play.remaining <= 1e-9)
        {
            // Starting a voice never touches the pending list, so it can be compacted in the same
            // pass.
            StartGroupVoice(play.group, play.volumeFactor, play.hasPitch, play.pitch);
        }
        else
        {
            m_pending[static_cast<std::size_t>(kept++)] = play;
        }
    }
    m_pendingCount = kept;
    for (int i = 0; i < m_soundVoices; ++i)
    {
        // Called only to release the voices whose sound has ended.
        VoiceBusy(i);
    }
    m_playlist.Update(dt);
}

float AudioService::NextRandom()
{
    // xorshift32: deterministic across platforms, unlike the standard distributions.
    m_random ^= m_random << 13;
    // The state must never be zero, because the shifts would then give zero for ever.
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    // Takes the top 24 bits and divides by 2^24. A float holds 24 bits exactly, so the result
    // stays below 1; all 32 bits could round up to it.
    return static_cast<float>(m_random >> 8) * (1.0f / 16777216.0f);
}

} // namespace tw
