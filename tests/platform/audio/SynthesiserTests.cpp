// The synthesiser's output, rendered in-process from the shipped clip descriptors.

#include "Synthesiser.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace tw
{
namespace
{

// Falls back to a path relative to the working directory when the variable is not set.
std::filesystem::path SourceAssets()
{
    const char* root = std::getenv("TUMBLEWORKS_ASSETS");
    return root != nullptr ? root : "assets";
}

std::vector<std::filesystem::path> ClipDescriptors()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceAssets()))
    {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.ends_with(Synthesiser::FILE_SUFFIX))
        {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no defined order; sorting makes the clips run in the same order
    // everywhere.
    std::sort(files.begin(), files.end());
    return files;
}

// Root mean square over the frames from firstFrame up to but not including lastFrame, with all
// channels taken together. Samples are interleaved, so frames 0 to 2 of a stereo wave cover
// samples 0 to 3. The range must lie inside the wave. An empty range gives 0, since the divisor is
// at least 1.
double Rms(const Wave& wave, int firstFrame, int lastFrame)
{
    double sum = 0.0;
    for (int i = firstFrame * wave.channels; i < lastFrame * wave.channels; ++i)
    {
        sum += static_cast<double>(wave.samples[static_cast<std::size_t>(i)]) *
               wave.samples[static_cast<std::size_t>(i)];
    }
    return std::sqrt(sum / std::max(1, (lastFrame - firstFrame) * wave.channels));
}

TEST(Synthesiser, EveryShippedClipIsCleanAndAudible)
{
    const auto files = ClipDescriptors();
    ASSERT_GE(files.size(), 24u); // 19 groups (several with variations) and 5 tracks
    int music = 0;
    for (const auto& file : files)
    {
        // Adds the file to any failure message inside the loop, since the checks themselves do not
        // name the clip.
        SCOPED_TRACE(file.string());
        test::LogCapture log;
        const auto recipe = Synthesiser::LoadDescriptor(file);
        ASSERT_TRUE(recipe.has_value());
        const auto wave = Synthesiser::Render(*recipe, file.string());
        ASSERT_TRUE(wave.has_value());
        EXPECT_EQ(log.Errors(), 0);
        const int frames = wave->FrameCount();

        // No clipping: nothing reaches full scale once written as 16-bit.
        const std::vector<std::int16_t> pcm = wave->ToPcm16();
        const auto [low, high] = std::minmax_element(pcm.begin(), pcm.end());
        // Full scale is 32767 either way, so a sample sitting exactly on it counts as clipped;
        // both bounds are therefore strict.
        EXPECT_GT(*low, -32767);
        EXPECT_LT(*high, 32767);
        // The larger of the two peaks must pass 16000, a little under half of full scale. The
        // casts give std::max two arguments of the same type.
        EXPECT_GT(std::max(-static_cast<int>(*low), static_cast<int>(*high)), 16000) << "normalised";

        // A positive loop length marks a music track; anything else is treated as a one-shot
        // effect with its own limits in the other branch.
        if (Synthesiser::LoopFrames(*recipe) > 0)
        {
            ++music;
            EXPECT_EQ(wave->channels, 2);
            EXPECT_EQ(frames, Synthesiser::LoopFrames(*recipe)) << "whole bars, no tail";
            EXPECT_GE(wave->DurationSeconds(), 15.0);
            EXPECT_LE(wave->DurationSeconds(), 31.0);
            // Sound all the way through: every second is well above silence.
            for (int s = 0; s + wave->sampleRate <= frames; s += wave->sampleRate)
            {
                // The windows are one second long and do not overlap. A last part shorter than a
                // second is not measured.
                EXPECT_GT(Rms(*wave, s, s + wave->sampleRate), 0.02) << "second " << s / wave->sampleRate;
            }
            // The seam: from the last frame into the first is a step like any other.
            float largestStep = 0.0f;
            for (int i = 1; i < frames; ++i)
            {
                // Music is stereo, so 2 * i and 2 * i - 2 are neighbouring samples of the first
                // channel.
                largestStep =
                    std::max(largestStep, std::fabs(wave->samples[static_cast<std::size_t>(2 * i)] -
                                                    wave->samples[static_cast<std::size_t>(2 * i - 2)]));
            }
            // 2 * frames - 2 is the first channel's last sample: with 3 frames that is index 4 of
            // 0 to 5.
            const float seam =
                std::fabs(wave->samples[0] - wave->samples[static_cast<std::size_t>(2 * frames - 2)]);
            // When the track loops, its last sample is followed by its first. A jump there of less
            // than half the largest step inside the track does not stand out as a click.
            EXPECT_LT(seam, 0.5f * largestStep);
        }
        else
        {
            EXPECT_EQ(wave->channels, 1);
            EXPECT_GE(wave->DurationSeconds(), 0.05);
            EXPECT_LE(wave->DurationSeconds(), 2.5);
            // Starts and ends at silence (no click), and sounds in its first part.
            EXPECT_LT(std::fabs(wave->samples.front()), 1e-3f);
            EXPECT_LT(std::fabs(wave->samples.back()), 1e-3f);
            // Only the first third is measured, because an effect may fade towards its end. At
            // least one frame is taken even for a very short clip.
            EXPECT_GT(Rms(*wave, 0, std::max(1, frames / 3)), 0.05);
        }
    }
    // Counts the looping tracks, so one that lost its loop length would fail here even if it
    // passed as an effect.
    EXPECT_EQ(music, 5);
}

TEST(Synthesiser, RendersTheSameSamplesEveryTime)
{
    const auto recipe = Synthesiser::ParseDescriptor(
        R"({ "recipe": "BallCollision", "seed": 3, "params": { "pitch": 1.1 } })", "test");
    ASSERT_TRUE(recipe.has_value());
    const auto a = Synthesiser::Render(*recipe, "test");
    const auto b = Synthesiser::Render(*recipe, "test");
    ASSERT_TRUE(a && b);
    // The floats are compared exactly, not within a tolerance: the same recipe and seed must give
    // identical samples.
    EXPECT_EQ(a->samples, b->samples);
    // Works on a copy so that only the pitch differs. If the samples still matched, the parameter
    // would not be reaching the renderer.
    auto other = *recipe;
    other.params["pitch"] = 1.3;
    EXPECT_NE(Synthesiser::Render(other, "test")->samples, a->samples);
}

TEST(Synthesiser, RefusesBadDescriptors)
{
    struct Case
    {
        const char* text;
        const char* fault;
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"{ \"params\": {} }", "\"recipe\""},
        {"{ \"recipe\": \"Kazoo\" }", "unknown recipe \"Kazoo\""},
        {"{ \"recipe\": \"Flipper\", \"sampleRate\": 100 }", "\"sampleRate\""},
        {"{ \"recipe\": \"Flipper\", \"seed\": -1 }", "\"seed\""},
        {"{ \"recipe\": \"Flipper\", \"params\": [] }", "\"params\""},
    };
    for (const Case& c : cases)
    {
        test::LogCapture log;
        EXPECT_FALSE(Synthesiser::ParseDescriptor(c.text, "Bad.clip.json").has_value()) << c.text;
        // The fault must follow the file name directly, so the expected text is the start of the
        // message and not just some part of it.
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Bad.clip.json: ") + c.fault)) << c.text;
    }

    test::LogCapture log;
    // Parsing accepts a music recipe whose parameters are incomplete; the recipe's own needs are
    // checked in Render. The error therefore carries the name given to Render, M.clip.json, and
    // not the M given to the parser.
    const auto music =
        Synthesiser::ParseDescriptor(R"({ "recipe": "Music", "params": { "bpm": 120 } })", "M");
    ASSERT_TRUE(music.has_value());
    EXPECT_FALSE(Synthesiser::Render(*music, "M.clip.json").has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "M.clip.json: the music recipe needs"));
}

} // namespace
} // namespace tw
