// Clips recorded by the desktop recording platform decode, with every frame and the right size and
// orientation, and a clip that fails leaves nothing behind under its name.
#include "platform/video/VideoEncoder.h"
#include "platform/video/VideoRecordingPlatform.h"
#include "support/ClipDecode.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tw
{
namespace
{

using test::Decode;
using test::Decoded;

// A frame in GL's order: the first rows in memory are the bottom of the picture (blue), the last
// ones its top (red).
std::vector<std::uint8_t> BottomBlueTopRed(int width, int height)
{
    // Four bytes per pixel with no padding between rows; the cast comes first so that the whole
    // product is computed in size_t, not int.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
    {
        // Integer division gives the extra row of an odd height to red. With height 90, rows 0 to
        // 44 are blue and rows 45 to 89 are red.
        const bool bottomHalf = y < height / 2;
        for (int x = 0; x < width; ++x)
        {
            // Byte offset of pixel (x, y) in the packed buffer: with width 161, pixel (2, 1)
            // starts at (161 + 2) * 4 = 652.
            std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = bottomHalf ? 20 : 230;
            p[1] = 20;
            p[2] = bottomHalf ? 230 : 20;
            p[3] = 255;
        }
    }
    return rgba;
}

class VideoRecordingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip raised in SetUp also keeps the test body from running, so the tests below can
        // take an encoder for granted.
        if (!VideoRecordingPlatform::EncoderAvailable())
        {
            GTEST_SKIP() << "this libavcodec has no H.264, VP9 or VP8 encoder";
        }
    }
    // Offers `frames` frames as the front end does, one per 1/60 s.
    static void Feed(VideoRecordingPlatform& platform, const std::vector<std::uint8_t>& rgba, int width,
                     int height, int frames)
    {
        // WantsFrame is asked once per offer because it is told the time that has passed; a
        // refused offer is not submitted. How many of the offers are taken therefore depends on
        // how the clip was started.
        for (int i = 0; i < frames; ++i)
        {
            if (platform.WantsFrame(1.0f / 60.0f))
            {
                platform.SubmitFrame(rgba.data(), width, height);
            }
        }
    }

    test::TempDir m_temp;
};

TEST_F(VideoRecordingTest, AWholeRunClipDecodesWithEveryFrameAndItsSize)
{
    const auto path = m_temp.Path() / "run.mp4";
    const auto frame = BottomBlueTopRed(161, 90); // odd width: the clip rounds down to even
    test::LogCapture log;
    {
        // The inner scope destroys the platform before the log, the partial name and the finished
        // clip are examined.
        VideoRecordingPlatform platform(m_temp.Path());
        EXPECT_TRUE(platform.WaitUntilReady()) << "FFmpeg loads on the worker, a moment after construction";
        ASSERT_TRUE(platform.IsAvailable());
        // With true as the last argument a clip takes each frame offered, whatever its rate: the
        // 45 offers below cover 0.75 s, which would be about 22 frames at 30 a second, yet 45 are
        // expected.
        ASSERT_TRUE(platform.StartRecordingTo(path, 30, true));
        EXPECT_TRUE(platform.IsRecording());
        Feed(platform, frame, 161, 90, 45);
        EXPECT_TRUE(platform.FinishAndWait());
        EXPECT_EQ(platform.LastClip(), path);
        // Starts as something other than the empty string, so the check below proves that
        // PollStarted wrote the answer and did not just leave the variable alone.
        std::string answer = "unanswered";
        EXPECT_TRUE(platform.PollStarted(answer));
        EXPECT_EQ(answer, "") << "the start was answered with success";
    }
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "45 frames"));
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".part")) << "the partial name is gone";

    const Decoded clip = Decode(path);
    EXPECT_EQ(clip.frames, 45) << "every offered frame is in the clip";
    EXPECT_EQ(clip.width, 160);
    EXPECT_EQ(clip.height, 90);
    // Red is 230 in the top half and 20 in the bottom half, blue the reverse. A threshold of 100
    // tolerates lossy compression but fails when the picture is upside down, since the value there
    // would be near 20.
    EXPECT_GT(clip.topRed, 100) << "GL's bottom-up rows come out the right way up";
    EXPECT_GT(clip.bottomBlue, 100);
    // Pins the codec name for libx264 alone; with another encoder the expected value is the clip's
    // own codec, so the comparison holds.
    EXPECT_EQ(clip.codec, std::string(VideoEncoder::BestCodec()->encoder) == "libx264" ? "h264" : clip.codec);
}

TEST_F(VideoRecordingTest, AWebmNameGetsACodecWebmHolds)
{
    // The check in SetUp is not enough here: it also passes with H.264 alone, which a WebM file
    // cannot hold. The lookup returns null for an encoder that this libavcodec was built without.
    if (avcodec_find_encoder_by_name("libvpx-vp9") == nullptr &&
        avcodec_find_encoder_by_name("libvpx") == nullptr)
    {
        GTEST_SKIP() << "no VP9 or VP8 encoder";
    }
    const auto path = m_temp.Path() / "run.webm";
    {
        VideoRecordingPlatform platform(m_temp.Path());
        // Starts right after construction, without WaitUntilReady, so a start must also be
        // accepted while the encoder library may still be loading.
        ASSERT_TRUE(platform.StartRecordingTo(path, 30, true));
        Feed(platform, BottomBlueTopRed(64, 48), 64, 48, 6);
        ASSERT_TRUE(platform.FinishAndWait());
    }
    const Decoded clip = Decode(path);
    EXPECT_EQ(clip.frames, 6);
    // The find(...) == 0 test accepts names that begin with libvpx, such as "libvpx-vp9", in case
    // the decoder's name is reported instead of the format's.
    EXPECT_TRUE(clip.codec == "vp9" || clip.codec == "vp8" || clip.codec.find("libvpx") == 0) << clip.codec;
}

TEST_F(VideoRecordingTest, LiveClipsAreNumberedInTheFolderAtThirtyFramesASecond)
{
    VideoRecordingPlatform platform(m_temp.Path());
    ASSERT_TRUE(platform.WaitUntilReady());
    int viewed = 0;
    auto connection = platform.OnViewRecording().Subscribe([&](const std::filesystem::path&) { ++viewed; });
    const auto frame = BottomBlueTopRed(64, 48);
    platform.StartRecording();
    int wanted = 0;
    for (int i = 0; i < 60; ++i) // one second of play at 60 frames a second
    {
        // Sixty offers of 1/60 s add up to one second, so at 30 frames a second half of them are
        // wanted.
        if (platform.WantsFrame(1.0f / 60.0f))
        {
            ++wanted;
            platform.SubmitFrame(frame.data(), 64, 48);
        }
    }
    EXPECT_EQ(wanted, 30) << "a second of play is thirty frames of clip";
    EXPECT_TRUE(platform.FinishAndWait());
    platform.StartRecording();
    // One offer must be enough: the sum below counts this clip as one frame, so a new clip has to
    // want its first frame at once instead of waiting for 1/30 s to pass.
    Feed(platform, frame, 64, 48, 1);
    EXPECT_TRUE(platform.FinishAndWait());
    EXPECT_TRUE(platform.HasRecording());

    const std::string extension = VideoEncoder::BestCodec()->extension;
    const auto first = m_temp.Path() / ("clip-0001" + extension);
    const auto second = m_temp.Path() / ("clip-0002" + extension);
    ASSERT_TRUE(std::filesystem::exists(first));
    ASSERT_TRUE(std::filesystem::exists(second));
    EXPECT_EQ(platform.LastClip(), second);
    const int written = Decode(first).frames + Decode(second).frames;
    // The split between written and dropped depends on the encoder's speed, so the sum is checked
    // instead. If 4 frames are dropped, 27 are decoded from the two files and 27 + 4 = 31.
    EXPECT_EQ(written + platform.DroppedFrames(), 30 + 1)
        << "a frame the encoder is not ready for is dropped, never waited for; every other one is written";
    EXPECT_GE(written, 2);
    platform.ViewRecording();
    EXPECT_EQ(viewed, 1);
}

TEST_F(VideoRecordingTest, FailedClipsAnswerTheStartLogOnceAndLeaveNoFile)
{
    struct Case
    {
        const char* rule;
        std::filesystem::path path;
        int frames;
    };
    // The first clip has nowhere to put its file, the second never gets a picture. In both cases
    // StartRecordingTo still returns true, and the failure arrives later through FinishAndWait and
    // PollStarted.
    const Case cases[] = {
        {"a folder that does not exist", m_temp.Path() / "missing" / "clip.mp4", 3},
        {"a clip stopped before its first frame", m_temp.Path() / "empty.mp4", 0},
    };
    for (const Case& c : cases)
    {
        test::LogCapture log;
        VideoRecordingPlatform platform(m_temp.Path());
        ASSERT_TRUE(platform.StartRecordingTo(c.path, 30, true)) << c.rule;
        Feed(platform, BottomBlueTopRed(32, 32), 32, 32, c.frames);
        EXPECT_FALSE(platform.FinishAndWait()) << c.rule;
        std::string answer;
        ASSERT_TRUE(platform.PollStarted(answer)) << c.rule;
        // rfind with position 0 can match at the start alone, so this tests for the prefix "2|"
        // that comes before the message.
        EXPECT_EQ(answer.rfind("2|", 0), 0u) << c.rule << ": " << answer;
        // Asks the platform once more after the failure, with no time passed, so that the count of
        // one error also rules out a second report.
        platform.WantsFrame(0.0f);
        EXPECT_EQ(log.Errors(), 1) << c.rule;
        EXPECT_FALSE(platform.IsRecording()) << c.rule;
        EXPECT_FALSE(platform.HasRecording()) << c.rule;
        EXPECT_FALSE(std::filesystem::exists(c.path)) << c.rule;
        EXPECT_FALSE(std::filesystem::exists(c.path.string() + ".part")) << c.rule;
    }
}

TEST_F(VideoRecordingTest, AClipThatFailsMidwayIsNotKept)
{
    // In a child whose files may not grow past 64 KiB, as on a full disk: noise does not compress,
    // so the clip outgrows the limit after a few frames.
    const auto path = m_temp.Path() / "full.mp4";
    // The size limit holds for a whole process and cannot be raised again without privileges, so
    // it is set in a child. Failed expectations there would not reach the parent's test result,
    // hence the exit codes.
    const pid_t pid = fork();
    if (pid == 0)
    {
        // By default SIGXFSZ kills a process that writes past the limit. Ignored, it lets the
        // write fail with an error that the recorder has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        // One raw frame is 160 * 96 * 4 = 61440 bytes, just under the limit of 65536. The fixed
        // seed below gives the same noise on each run.
        std::vector<std::uint8_t> noise(160 * 96 * 4);
        std::mt19937 random(7);
        test::LogCapture log;
        bool written = true;
        {
            VideoRecordingPlatform platform(m_temp.Path());
            platform.StartRecordingTo(path, 30, true);
            // Ends early once the platform gives up the clip; the cap of 120 frames keeps the
            // child from looping forever if it does not.
            for (int i = 0; i < 120 && platform.IsRecording(); ++i)
            {
                for (auto& byte : noise)
                {
                    byte = static_cast<std::uint8_t>(random());
                }
                if (platform.WantsFrame(1.0f / 30.0f))
                {
                    platform.SubmitFrame(noise.data(), 160, 96);
                }
            }
            written = platform.FinishAndWait();
        }
        const bool leftovers =
            std::filesystem::exists(path) || std::filesystem::exists(path.string() + ".part");
        // The first condition that holds picks the code, so a clip reported as written hides the
        // later checks. _exit skips the exit handlers and static destructors that the child
        // inherited from the test runner.
        _exit(written ? 1 : leftovers ? 2 : log.Errors() != 1 ? 3 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit code has a meaning only if the child ended by itself; a child killed by a signal
    // stops the test here.
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_NE(WEXITSTATUS(status), 1) << "the clip must not be reported as written";
    EXPECT_NE(WEXITSTATUS(status), 2) << "no file is left under either name";
    EXPECT_NE(WEXITSTATUS(status), 3) << "exactly one error line";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(VideoRecordingPlatformTest, WithoutAFolderItIsUnavailableAndSaysSo)
{
    VideoRecordingPlatform platform({});
    platform.WaitUntilReady();
    EXPECT_FALSE(platform.IsAvailable());
    platform.StartRecording();
    std::string answer;
    ASSERT_TRUE(platform.PollStarted(answer));
    EXPECT_EQ(answer.rfind("1|", 0), 0u) << answer;
    EXPECT_FALSE(platform.IsRecording());
    if (VideoRecordingPlatform::EncoderAvailable())
    {
        test::TempDir temp;
        EXPECT_TRUE(platform.StartRecordingTo(temp.Path() / "named.mp4", 30, true))
            << "a clip with its own path needs no folder";
        // The temporary vector lives until the end of the full expression, so its data stays valid
        // during the call and no longer. The frame is submitted without asking WantsFrame first.
        platform.SubmitFrame(BottomBlueTopRed(32, 32).data(), 32, 32);
        EXPECT_TRUE(platform.FinishAndWait());
        EXPECT_TRUE(std::filesystem::exists(temp.Path() / "named.mp4"));
    }
}

} // namespace
} // namespace tw
