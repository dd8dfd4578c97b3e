/*
 * Plays a WAV file from disk in two stages. Probe() walks the file's chunks with a descriptor of
 * its own and returns where the samples lie and how many frames there are. Open() takes that
 * result as given and keeps a second descriptor, from which ReadChunk() copies samples at offsets
 * computed from m_position. A negative m_fd means closed, and a read failure puts the stream in
 * that state.
 */
#include "platform/audio/MusicStream.h"

#include "platform/core/Log.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tw
{
namespace
{

std::uint32_t ReadU32(const std::uint8_t* p)
{
    // Each byte is widened before its shift, so a high top byte cannot land in the sign bit of an
    // int. The bytes 44 AC 00 00 (hex) give 44100.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t ReadU16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Reads exactly `size` bytes at `offset`; false on a short read or an error.
bool ReadAt(int fd, void* out, std::size_t size, std::uint64_t offset)
{
    auto* bytes = static_cast<std::uint8_t*>(out);
    while (size > 0)
    {
        // pread may deliver fewer bytes than asked, so the loop goes on from where it stopped; a
        // signal before any data just repeats the call.
        const ssize_t got = pread(fd, bytes, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        // Zero means the file ended before `size` bytes were read.
        if (got <= 0)
        {
            return false;
        }
        bytes += got;
        offset += static_cast<std::uint64_t>(got);
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

std::optional<MusicStream::Format> Fail(const std::filesystem::path& file, std::string_view what)
{
    Log::Error(Concat(file.string(), ": ", what));
    return std::nullopt;
}

} // namespace

std::optional<MusicStream::Format> MusicStream::Probe(const std::filesystem::path& file)
{
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        return Fail(file, "cannot open the sound file");
    }
    // Closes the descriptor on every return below.
    struct Closer
    {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    std::uint8_t header[12];
    if (!ReadAt(fd, header, sizeof(header), 0) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0)
    {
        return Fail(file, "not a RIFF/WAVE file");
    }
    Format format;
    bool haveFormat = false;
    std::uint64_t pos = 12;
    std::uint8_t chunk[8];
    while (ReadAt(fd, chunk, sizeof(chunk), pos))
    {
        const std::uint32_t size = ReadU32(chunk + 4);
        const std::uint64_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            std::uint8_t fmt[16];
            if (size < 16 || !ReadAt(fd, fmt, sizeof(fmt), body))
            {
                return Fail(file, "format chunk too short");
            }
            const std::uint16_t tag = ReadU16(fmt);
            format.channels = ReadU16(fmt + 2);
            format.sampleRate = static_cast<int>(ReadU32(fmt + 4));
            const std::uint16_t bits = ReadU16(fmt + 14);
            if ((tag != 1 && tag != 0xFFFE) || bits != 16)
            {
                return Fail(file, "only 16-bit PCM is supported");
            }
            if (format.channels != 1 && format.channels != 2)
            {
                return Fail(file, Concat("unsupported channel count ", format.channels));
            }
            if (format.sampleRate < 1000 || format.sampleRate > 192000)
            {
                return Fail(file, Concat("unsupported sample rate ", format.sampleRate));
            }
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (!haveFormat)
            {
                return Fail(file, "data chunk before the format chunk");
            }
            format.dataOffset = body;
            // Two bytes per sample and channel: 1002 bytes of stereo make 250 frames, and the odd
            // 2 bytes are dropped.
            format.frames = size / (2u * static_cast<unsigned>(format.channels));
            if (format.frames == 0)
            {
                return Fail(file, "no samples");
            }
            return format;
        }
        // RIFF pads odd-sized chunks to an even length: a 5-byte body at 20 puts the next chunk at
        // 26. The 64-bit position cannot wrap on a large 32-bit size.
        pos = body + size + (size & 1u);
    }
    return Fail(file, haveFormat ? "no data chunk" : "no format chunk");
}

MusicStream::~MusicStream()
{
    Close();
}

bool MusicStream::Open(const std::filesystem::path& file, const Format& format)
{
    // Releases the descriptor of an earlier track, which the assignment below would otherwise
    // leak.
    Close();
    m_fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
    {
        Log::Error(Concat(file.string(), ": cannot open the sound file"));
        return false;
    }
    m_file = file;
    m_format = format;
    m_position = 0;
    return true;
}

void MusicStream::Close()
{
    if (m_fd >= 0)
    {
        close(m_fd);
        m_fd = -1;
    }
}

// Each pass reads up to the track's end or the chunk's, whichever comes first. For a 5000-frame
// track at position 4000 the passes read 1000, 5000 and 2192 frames, leaving the position at 2192.
int MusicStream::ReadChunk(std::int16_t* out)
{
    static_assert(std::endian::native == std::endian::little, "WAV samples are read as they lie in the file");
    // With zero frames each pass would read nothing and the loop would never end.
    if (m_fd < 0 || m_format.frames == 0)
    {
        return -1;
    }
    const auto frameBytes = static_cast<std::uint64_t>(m_format.channels) * 2;
    int done = 0;
    while (done < CHUNK_FRAMES)
    {
        const std::uint64_t left = m_format.frames - m_position;
        const auto frames =
            static_cast<int>(std::min<std::uint64_t>(left, static_cast<std::uint64_t>(CHUNK_FRAMES - done)));
        std::int16_t* at = out + static_cast<std::ptrdiff_t>(done) * m_format.channels;
        if (!ReadAt(m_fd, at, static_cast<std::size_t>(frames) * frameBytes,
                    m_format.dataOffset + m_position * frameBytes))
        {
            Log::Error(Concat(m_file.string(), ": the music cannot be read past frame ", m_position, " of ",
                              m_format.frames));
            // Closing makes later calls return -1 at the top, so the error is logged once.
            Close();
            return -1;
        }
        done += frames;
        m_position += static_cast<std::uint64_t>(frames);
        // Keeps the position below the frame count, so `left` is at least 1 on the next pass.
        if (m_position >= m_format.frames)
        {
            m_position = 0;
        }
    }
    return done;
}

} // namespace tw
