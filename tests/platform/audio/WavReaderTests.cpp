/*
 * Checks the WAV reader against files produced by the synthesiser's own writer. One test writes a
 * wave and reads it back; the other takes a good file's bytes, damages a copy in one place per
 * case and expects Parse to refuse it with a matching error. The byte offsets rely on the writer's
 * plain 44-byte header.
 */
#include "Wave.h"
#include "platform/audio/WavReader.h"
#include "support/LogCapture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace tw
{
namespace
{

// Stream buffer iterators read raw characters, so no whitespace byte is skipped. A file that
// cannot be opened gives an empty vector.
std::vector<std::uint8_t> Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WavReader, ReadsWhatTheSynthesiserWrites)
{
    Wave wave;
    wave.sampleRate = 22050;
    wave.channels = 2;
    wave.samples = {0.0f, 1.0f, -1.0f, 0.5f, 0.25f, -0.25f};
    const auto path = std::filesystem::temp_directory_path() / "tw_wav_reader_roundtrip.wav";
    ASSERT_TRUE(wave.WriteWav(path));
    const auto clip = WavReader::ReadFile(path);
    ASSERT_TRUE(clip.has_value());
    // The clip takes its name from the file name without folder or extension.
    EXPECT_EQ(clip->name, "tw_wav_reader_roundtrip");
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->FrameCount(), 3);
    // Samples are scaled by 32767 and rounded: 0.5 gives 16383.5 and becomes 16384, and 0.25 gives
    // 8191.75 and becomes 8192. Six values over two channels make the 3 frames above.
    EXPECT_EQ(clip->samples, (std::vector<std::int16_t>{0, 32767, -32767, 16384, 8192, -8192}));
    std::filesystem::remove(path);
}

TEST(WavReader, RefusesWhatItCannotPlay)
{
    Wave wave;
    wave.samples = {0.1f, 0.2f};
    const auto path = std::filesystem::temp_directory_path() / "tw_wav_reader_base.wav";
    ASSERT_TRUE(wave.WriteWav(path));
    const std::vector<std::uint8_t> good = Bytes(path);
    std::filesystem::remove(path);
    // The patches below assume this exact layout, so the test stops here if the header ever
    // changes size.
    ASSERT_EQ(good.size(), 48u); // 44-byte header, two samples

    struct Case
    {
        const char* what;
        std::size_t offset;
        std::vector<std::uint8_t> patch;
        // Length to cut the file to; 0 leaves it whole.
        std::size_t truncate;
        const char* fault;
    };
    // In the header, offset 20 is the format tag, 22 the channel count, 34 the bits per sample and
    // 40 the data size, all little-endian. The size patch claims 255 bytes where 4 follow. Cutting
    // at 36 keeps the RIFF header and the format chunk (12 + 24 bytes) but no data chunk.
    const Case cases[] = {
        {"not RIFF", 0, {'J', 'U', 'N', 'K'}, 0, "not a RIFF/WAVE file"},
        {"8-bit", 34, {8, 0}, 0, "only 16-bit PCM"},
        {"float", 20, {3, 0}, 0, "only 16-bit PCM"},
        {"three channels", 22, {3, 0}, 0, "unsupported channel count 3"},
        {"data runs past the end", 40, {0xFF, 0, 0, 0}, 0, "a chunk runs past the end"},
        {"no data chunk", 0, {}, 36, "no data chunk"},
        {"too short", 0, {}, 8, "not a RIFF/WAVE file"},
    };
    for (const Case& c : cases)
    {
        // Each case starts from an undamaged copy, so faults do not add up.
        std::vector<std::uint8_t> bytes = good;
        if (!c.patch.empty())
        {
            std::memcpy(bytes.data() + c.offset, c.patch.data(), c.patch.size());
        }
        if (c.truncate > 0)
        {
            bytes.resize(c.truncate);
        }
        test::LogCapture log;
        EXPECT_FALSE(WavReader::Parse(bytes, "Clip.wav").has_value()) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Clip.wav: ") + c.fault)) << c.what;
    }

    test::LogCapture log;
    EXPECT_FALSE(WavReader::ReadFile("/nonexistent/Clip.wav").has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/Clip.wav: "));
}

} // namespace
} // namespace tw
