#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw
{

class AudioService;

// The music: playlists by name ("Music") of clips, one current clip that loops seamlessly until
// it is switched, and a crossfade whenever the clip changes or the music stops. Music plays
// through the "Music" bus on the service's two music voices. Owned by AudioService (reach it with
// AudioService::Playlist()); fades advance in AudioService::Update, on real time. Main thread only.
class PlaylistController
{
public:
    static constexpr float DEFAULT_FADE_SECONDS = 1.0f;

    explicit PlaylistController(AudioService& service);

    // Defines or replaces a playlist from clip paths (loaded through the service). Clips that
    // cannot be loaded are left out (logged); false when none is left.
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

    struct List
    {
        std::string name;
        std::vector<int> clips; // indices into the service's clips
    };
    struct Deck
    {
        int clip = -1;
        float level = 0.0f; // the fade, 0 to 1
        float target = 0.0f;
        bool playing = false;
    };

    int FindPlaylist(std::string_view name) const;
    void StartClip(int clip);
    void Update(double seconds);
    void RefreshMix();
    void ApplyDeck(int deck);

    AudioService& m_service;
    std::vector<List> m_lists;
    Deck m_decks[2];
    int m_front = 0;
    int m_currentList = -1;
    int m_currentClip = -1;
    float m_fadeSeconds = DEFAULT_FADE_SECONDS;
};

} // namespace tw
