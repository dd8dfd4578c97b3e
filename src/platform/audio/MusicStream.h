#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tw
{

// One music track read from its 16-bit PCM WAV file (mono or stereo) a chunk at a time, round and
// round: opening reads the header alone, and no more than the caller's chunk of samples is held at
// once, so starting a track never waits for the whole file and no whole track stays in memory.
// After the track's last frame comes its first, within the same chunk, so the loop has no seam.
// Reading neither allocates nor throws. Main thread only.
class MusicStream
{
public:
    static constexpr int CHUNK_FRAMES = 8192;

    struct Format
    {
        int sampleRate = 0;
        int channels = 0;
        std::uint64_t dataOffset = 0; // where the samples start in the file
        std::uint64_t frames = 0;     // as the header counts them
    };

    // Reads the header; none (logged as "file: what is wrong") when the file is not a 16-bit PCM
    // WAV this game plays. The samples are not checked: a file shorter than its header says fails
    // only when playing reaches the missing part.
    static std::optional<Format> Probe(const std::filesystem::path& file);

    MusicStream() = default;
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // Opens the file at its first frame; false (logged) when it cannot be opened.
    bool Open(const std::filesystem::path& file, const Format& format);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    const Format& GetFormat() const { return m_format; }
    // Frames into the track of the next frame read.
    std::uint64_t Position() const { return m_position; }

    // Fills `out` (room for CHUNK_FRAMES frames of the track's channels) with the next
    // CHUNK_FRAMES frames, wrapping from the last frame to the first. -1 when the file fails
    // part-way (cut short or unreadable); that is logged once as "file: what is wrong".
    int ReadChunk(std::int16_t* out);

private:
    int m_fd = -1;
    Format m_format;
    std::uint64_t m_position = 0;
    std::filesystem::path m_file;
};

} // namespace tw
