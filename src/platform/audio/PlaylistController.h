#pragma once

#include "platform/audio/MusicStream.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tw
{

class AudioService;

// The music: playlists by name ("Music") of tracks, one current track that loops seamlessly until
// it is switched, and a crossfade whenever the track changes or the music stops. Music plays
// through the "Music" bus on the service's two music voices, one per side of a crossfade.
//
// A track is a clip the service already holds (played from its buffer), or else the WAV file
// "<asset root>/<path>.wav", streamed: MusicStream reads it a chunk at a time into the voice's
// few queued buffers, topped up on every Update, so adding a playlist reads only the files'
// headers and a track change waits for one chunk, not for the track. A file that fails part-way
// is logged once and the playlist moves on to its next track that still plays.
//
// Owned by AudioService (reach it with AudioService::Playlist()); fades advance and streams are
// topped up in AudioService::Update, on real time. Main thread only; no allocation after
// AddPlaylist.
class PlaylistController
{
public:
    static constexpr float DEFAULT_FADE_SECONDS = 1.0f;

    explicit PlaylistController(AudioService& service);

    // Defines or replaces a playlist from clip paths. Paths that name neither a loaded clip nor a
    // playable file are left out (logged); false when none is left.
    bool AddPlaylist(std::string name, const std::vector<std::string>& clipPaths);
    bool HasPlaylist(std::string_view name) const { return FindPlaylist(name) >= 0; }

    // Makes the playlist current and plays its first clip; when that playlist is already
    // current and sounding, nothing changes. False (logged) for an unknown playlist.
    bool Play(std::string_view playlistName);
    // Switches to the clip of that name (the last part of its path, "Boss"), looked up in the
    // current playlist first and then in the others. Re-triggering the clip that already plays
    // does nothing. False (logged) when no playlist holds it.
    bool TriggerClip(std::string_view clipName);
    // Fades the music out; afterwards there is no current clip.
    void Stop();

    bool HasCurrentClip() const { return m_currentClip >= 0; }
    // Empty when there is no current clip.
    std::string_view CurrentClipName() const;
    std::string_view CurrentPlaylistName() const;

    void SetFadeSeconds(float seconds) { m_fadeSeconds = seconds > 0.0f ? seconds : 0.0f; }
    float FadeSeconds() const { return m_fadeSeconds; }

private:
    friend class AudioService;

    struct Track
    {
        std::string path;
        std::string name;
        int clip = -1; // the service's clip, or -1 when streamed from `file`
        std::filesystem::path file;
        MusicStream::Format format;
        bool broken = false; // failed part-way: the playlist moves past it
    };
    struct List
    {
        std::string name;
        std::vector<int> tracks; // indices into m_tracks
    };
    struct Deck
    {
        int track = -1;
        float level = 0.0f; // the fade, 0 to 1
        float target = 0.0f;
        bool playing = false;
        MusicStream stream; // open while the deck streams its track
    };

    int FindPlaylist(std::string_view name) const;
    int FindTrack(std::string_view path) const;
    int AddTrack(const std::string& path);
    void StartClip(int track);
    void StartOnDeck(int deck, int track);
    // Queues chunks while the deck's voice has room; false when its file failed.
    bool TopUp(int deck);
    // After the deck's track failed: the current playlist's next track that still plays, or
    // silence when none does.
    void MoveOn(int deck);
    void StopDeck(int deck);
    void Update(double seconds);
    void RefreshMix();
    void ApplyDeck(int deck);

    AudioService& m_service;
    std::vector<Track> m_tracks;
    std::vector<List> m_lists;
    Deck m_decks[2];
    int m_front = 0;
    int m_currentList = -1;
    int m_currentClip = -1; // the current track
    float m_fadeSeconds = DEFAULT_FADE_SECONDS;
    std::vector<std::int16_t> m_chunk;
};

} // namespace tw
