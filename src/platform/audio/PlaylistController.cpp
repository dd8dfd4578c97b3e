/*
 * Plays named lists of music on two decks and crossfades between them. AddPlaylist turns paths
 * into shared entries in m_tracks, and lists and decks refer to these by index. Play and
 * TriggerClip pick a track and hand it to StartClip, which swaps decks; Update must then be called
 * regularly to move the fades and keep streams fed. The decks use the two backend voices that
 * follow the service's sound voices, so the backend must have room for them. A track that fails
 * while streaming is marked broken and MoveOn looks for another.
 */
#include "platform/audio/PlaylistController.h"

#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace tw
{
namespace
{

// Gives "theme" for "music/theme", and the whole path when it has no slash. The result points into
// the argument.
std::string_view LastPathPart(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

// The chunk buffer has room for two samples per frame, enough for stereo.
PlaylistController::PlaylistController(AudioService& service)
    : m_service(service), m_chunk(static_cast<std::size_t>(MusicStream::CHUNK_FRAMES) * 2)
{
}

int PlaylistController::FindPlaylist(std::string_view name) const
{
    for (std::size_t i = 0; i < m_lists.size(); ++i)
    {
        if (m_lists[i].name == name)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int PlaylistController::FindTrack(std::string_view path) const
{
    for (std::size_t i = 0; i < m_tracks.size(); ++i)
    {
        if (m_tracks[i].path == path)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Prefers a clip the service already holds, which is played whole from its buffer. Otherwise the
// path names a .wav file under the asset root, which is probed now for its format and streamed
// later. Returns -1 without adding a track if the probe fails, so a later list with the same path
// probes again.
int PlaylistController::AddTrack(const std::string& path)
{
    Track track;
    track.path = path;
    track.name = std::string(LastPathPart(path));
    track.clip = m_service.FindClip(path);
    if (track.clip < 0)
    {
        track.file = m_service.AssetRoot() / std::filesystem::path(path + ".wav");
        const std::optional<MusicStream::Format> format = MusicStream::Probe(track.file);
        if (!format)
        {
            return -1;
        }
        track.format = *format;
    }
    m_tracks.push_back(std::move(track));
    return static_cast<int>(m_tracks.size()) - 1;
}

// Skips paths that give no track and fails only when none is left. A track shared by several lists
// is stored once.
bool PlaylistController::AddPlaylist(std::string name, const std::vector<std::string>& clipPaths)
{
    List list;
    list.name = std::move(name);
    for (const std::string& path : clipPaths)
    {
        int track = FindTrack(path);
        if (track < 0)
        {
            track = AddTrack(path);
        }
        if (track >= 0)
        {
            list.tracks.push_back(track);
        }
    }
    if (list.tracks.empty())
    {
        Log::Error(Concat("audio: playlist \"", list.name, "\" has no playable clip"));
        return false;
    }
    const int existing = FindPlaylist(list.name);
    if (existing >= 0)
    {
        // Replacing in place keeps the index, so m_currentList still points at the list of this
        // name.
        m_lists[static_cast<std::size_t>(existing)] = std::move(list);
    }
    else
    {
        m_lists.push_back(std::move(list));
    }
    return true;
}

bool PlaylistController::Play(std::string_view playlistName)
{
    const int list = FindPlaylist(playlistName);
    if (list < 0)
    {
        Log::Error(Concat("audio: no playlist named \"", playlistName, "\""));
        return false;
    }
    // Asking for the list that is already playing does not restart it. After Stop there is no
    // current clip, so the same list starts again from its first track.
    if (list == m_currentList && m_currentClip >= 0)
    {
        return true;
    }
    m_currentList = list;
    StartClip(m_lists[static_cast<std::size_t>(list)].tracks.front());
    return true;
}

bool PlaylistController::TriggerClip(std::string_view clipName)
{
    int found = -1;
    int foundList = -1;
    auto search = [&](int listIndex)
    {
        for (int track : m_lists[static_cast<std::size_t>(listIndex)].tracks)
        {
            if (m_tracks[static_cast<std::size_t>(track)].name == clipName)
            {
                found = track;
                foundList = listIndex;
                return true;
            }
        }
        return false;
    };
    // The current list is searched first, so a name found in several lists does not switch lists
    // needlessly. After that, the first list added wins.
    if (m_currentList < 0 || !search(m_currentList))
    {
        for (int i = 0; i < static_cast<int>(m_lists.size()) && found < 0; ++i)
        {
            search(i);
        }
    }
    if (found < 0)
    {
        Log::Error(Concat("audio: no playlist holds a clip named \"", clipName, "\""));
        return false;
    }
    m_currentList = foundList;
    if (found != m_currentClip)
    {
        StartClip(found);
    }
    return true;
}

// Lets both decks fade out, and Update stops them when they reach zero. The current list is kept,
// so CurrentPlaylistName still names it, while CurrentClipName becomes empty at once.
void PlaylistController::Stop()
{
    for (Deck& deck : m_decks)
    {
        deck.target = 0.0f;
    }
    m_currentClip = -1;
    if (m_fadeSeconds <= 0.0f)
    {
        // With no fade time Update takes a full step whatever the seconds, so the decks stop now
        // and not at the next update.
        Update(0.0);
    }
}

std::string_view PlaylistController::CurrentClipName() const
{
    // The view points into m_tracks, which AddPlaylist may reallocate, so copy the name if it must
    // last beyond that.
    return m_currentClip >= 0 ? std::string_view(m_tracks[static_cast<std::size_t>(m_currentClip)].name)
                              : std::string_view();
}

std::string_view PlaylistController::CurrentPlaylistName() const
{
    return m_currentList >= 0 ? std::string_view(m_lists[static_cast<std::size_t>(m_currentList)].name)
                              : std::string_view();
}

void PlaylistController::StartClip(int track)
{
    // The old track fades out on its deck while the new one fades in on the other.
    m_decks[m_front].target = 0.0f;
    // With only two decks, a track still fading out on the other one is cut off when a third
    // starts.
    m_front = 1 - m_front;
    StartOnDeck(m_front, track);
    if (m_fadeSeconds <= 0.0f)
    {
        Update(0.0);
    }
}

// Loads a track on the deck and makes it the current clip. The deck's track and m_currentClip are
// set before the stream is opened, because MoveOn reads both if opening or the first fill fails.
void PlaylistController::StartOnDeck(int deckIndex, int track)
{
    Deck& deck = m_decks[deckIndex];
    deck.track = track;
    deck.level = m_fadeSeconds > 0.0f ? 0.0f : 1.0f;
    deck.target = 1.0f;
    deck.playing = true;
    m_currentClip = track;

    const Track& data = m_tracks[static_cast<std::size_t>(track)];
    AudioBackend::VoicePlay play;
    play.gain = deck.level * m_service.BusGain(m_service.m_musicBus);
    play.pitch = m_service.BusPitch(m_service.m_musicBus);
    play.group = "Music";
    play.clip = data.name;
    play.bus = "Music";
    const int voice = m_service.m_soundVoices + deckIndex;
    // A closed stream is also how TopUp knows that a deck plays a whole clip and needs no chunks.
    deck.stream.Close();
    if (data.clip >= 0)
    {
        play.buffer = m_service.m_clips[static_cast<std::size_t>(data.clip)].buffer;
        play.loop = true;
        m_service.m_backend->Play(voice, play);
        return;
    }
    m_service.m_backend->StartStream(voice, play);
    if (!deck.stream.Open(data.file, data.format) || !TopUp(deckIndex))
    {
        MoveOn(deckIndex);
    }
}

// Reads and queues one chunk for each free buffer of the voice. Returns false only when reading
// fails; a chunk the backend refuses merely ends this round.
bool PlaylistController::TopUp(int deckIndex)
{
    Deck& deck = m_decks[deckIndex];
    if (!deck.stream.IsOpen())
    {
        return true;
    }
    AudioBackend& backend = *m_service.m_backend;
    const int voice = m_service.m_soundVoices + deckIndex;
    const MusicStream::Format& format = deck.stream.GetFormat();
    for (int space = backend.StreamSpace(voice); space > 0; --space)
    {
        const int frames = deck.stream.ReadChunk(m_chunk.data());
        if (frames < 0)
        {
            return false;
        }
        if (!backend.QueueStream(voice, m_chunk.data(), frames, format.channels, format.sampleRate))
        {
            break;
        }
    }
    return true;
}

// Marks the deck's track broken and, if it was the current clip, starts another from the current
// list on the same deck. StartOnDeck may call back here when that one fails too; this ends because
// each round marks one more track broken. A deck that was only fading out just stops.
void PlaylistController::MoveOn(int deckIndex)
{
    Deck& deck = m_decks[deckIndex];
    // Read before StopDeck, which resets the deck's track to -1.
    const int failed = deck.track;
    m_tracks[static_cast<std::size_t>(failed)].broken = true;
    const bool current = failed == m_currentClip;
    StopDeck(deckIndex);
    if (!current || m_currentList < 0)
    {
        return;
    }
    // The list's next track after the failed one that has not failed, wrapping round.
    const std::vector<int>& tracks = m_lists[static_cast<std::size_t>(m_currentList)].tracks;
    const auto at = std::find(tracks.begin(), tracks.end(), failed);
    const std::size_t start = at == tracks.end() ? 0 : static_cast<std::size_t>(at - tracks.begin()) + 1;
    // For tracks 4, 7 and 9 with 7 failed, start is 2, so 9 is tried first, then 4, then 7 itself,
    // which is skipped as broken. If the failed track is not in the list, the search starts at the
    // front.
    for (std::size_t i = 0; i < tracks.size(); ++i)
    {
        const int next = tracks[(start + i) % tracks.size()];
        if (!m_tracks[static_cast<std::size_t>(next)].broken)
        {
            StartOnDeck(deckIndex, next);
            return;
        }
    }
    m_currentClip = -1;
}

void PlaylistController::StopDeck(int deckIndex)
{
    Deck& deck = m_decks[deckIndex];
    deck.playing = false;
    deck.level = 0.0f;
    deck.target = 0.0f;
    deck.track = -1;
    deck.stream.Close();
    m_service.m_backend->Stop(m_service.m_soundVoices + deckIndex);
}

void PlaylistController::Update(double seconds)
{
    // The share of a full fade covered by this call: with a 2 second fade, 0.5 seconds moves a
    // level by 0.25.
    const float step = m_fadeSeconds > 0.0f ? static_cast<float>(seconds) / m_fadeSeconds : 1.0f;
    for (int i = 0; i < 2; ++i)
    {
        Deck& deck = m_decks[i];
        if (!deck.playing)
        {
            continue;
        }
        if (deck.level < deck.target)
        {
            // Clamping to the target keeps a long step from overshooting.
            deck.level = std::min(deck.target, deck.level + step);
        }
        else if (deck.level > deck.target)
        {
            deck.level = std::max(deck.target, deck.level - step);
        }
        // The target is checked too, because a deck that has just started also has level 0 but is
        // on its way up.
        if (deck.level <= 0.0f && deck.target <= 0.0f)
        {
            StopDeck(i);
            continue;
        }
        ApplyDeck(i);
        if (!TopUp(i))
        {
            MoveOn(i);
        }
    }
}

// Applies the current bus gain and pitch to the playing decks without moving their fades.
void PlaylistController::RefreshMix()
{
    for (int i = 0; i < 2; ++i)
    {
        if (m_decks[i].playing)
        {
            ApplyDeck(i);
        }
    }
}

void PlaylistController::ApplyDeck(int deck)
{
    const int voice = m_service.m_soundVoices + deck;
    m_service.m_backend->SetGain(voice, m_decks[deck].level * m_service.BusGain(m_service.m_musicBus));
    m_service.m_backend->SetPitch(voice, m_service.BusPitch(m_service.m_musicBus));
}

} // namespace tw
