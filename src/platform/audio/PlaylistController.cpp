#include "platform/audio/PlaylistController.h"

#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace tw
{

PlaylistController::PlaylistController(AudioService& service) : m_service(service) {}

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

bool PlaylistController::AddPlaylist(std::string name, const std::vector<std::string>& clipPaths)
{
    List list;
    list.name = std::move(name);
    for (const std::string& path : clipPaths)
    {
        if (m_service.LoadClip(path))
        {
            list.clips.push_back(m_service.FindClip(path));
        }
    }
    if (list.clips.empty())
    {
        Log::Error(Concat("audio: playlist \"", list.name, "\" has no playable clip"));
        return false;
    }
    const int existing = FindPlaylist(list.name);
    if (existing >= 0)
    {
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
    if (list == m_currentList && m_currentClip >= 0)
    {
        return true;
    }
    m_currentList = list;
    StartClip(m_lists[static_cast<std::size_t>(list)].clips.front());
    return true;
}

bool PlaylistController::TriggerClip(std::string_view clipName)
{
    int found = -1;
    int foundList = -1;
    auto search = [&](int listIndex)
    {
        for (int clip : m_lists[static_cast<std::size_t>(listIndex)].clips)
        {
            if (m_service.m_clips[static_cast<std::size_t>(clip)].name == clipName)
            {
                found = clip;
                foundList = listIndex;
                return true;
            }
        }
        return false;
    };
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

void PlaylistController::Stop()
{
    for (Deck& deck : m_decks)
    {
        deck.target = 0.0f;
    }
    m_currentClip = -1;
    if (m_fadeSeconds <= 0.0f)
    {
        Update(0.0);
    }
}

std::string_view PlaylistController::CurrentClipName() const
{
    return m_currentClip >= 0
               ? std::string_view(m_service.m_clips[static_cast<std::size_t>(m_currentClip)].name)
               : std::string_view();
}

std::string_view PlaylistController::CurrentPlaylistName() const
{
    return m_currentList >= 0 ? std::string_view(m_lists[static_cast<std::size_t>(m_currentList)].name)
                              : std::string_view();
}

void PlaylistController::StartClip(int clip)
{
    // The old clip fades out on its deck while the new one fades in on the other.
    m_decks[m_front].target = 0.0f;
    m_front = 1 - m_front;
    Deck& deck = m_decks[m_front];
    deck.clip = clip;
    deck.level = m_fadeSeconds > 0.0f ? 0.0f : 1.0f;
    deck.target = 1.0f;
    deck.playing = true;
    m_currentClip = clip;

    const AudioService::Clip& data = m_service.m_clips[static_cast<std::size_t>(clip)];
    AudioBackend::VoicePlay play;
    play.buffer = data.buffer;
    play.gain = deck.level * m_service.BusGain(m_service.m_musicBus);
    play.pitch = m_service.BusPitch(m_service.m_musicBus);
    play.loop = true;
    play.group = "Music";
    play.clip = data.name;
    play.bus = "Music";
    m_service.m_backend->Play(m_service.m_soundVoices + m_front, play);
    if (m_fadeSeconds <= 0.0f)
    {
        Update(0.0);
    }
}

void PlaylistController::Update(double seconds)
{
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
            deck.level = std::min(deck.target, deck.level + step);
        }
        else if (deck.level > deck.target)
        {
            deck.level = std::max(deck.target, deck.level - step);
        }
        if (deck.level <= 0.0f && deck.target <= 0.0f)
        {
            deck.playing = false;
            deck.clip = -1;
            m_service.m_backend->Stop(m_service.m_soundVoices + i);
            continue;
        }
        ApplyDeck(i);
    }
}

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
