// The recorder learns which encoder FFmpeg offers from a child process (the game's own binary), so
// the game never maps FFmpeg for it; a child that cannot answer leaves recording unavailable.
#include "app/Application.h"
#include "platform/video/VideoEncoder.h"
#include "platform/video/VideoEncoderProbe.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace tw
{
namespace
{

class VideoEncoderProbeTest : public ::testing::Test
{
protected:
    void TearDown() override { VideoEncoderProbe::SetProgram({}); }

    std::filesystem::path Script(const std::string& body)
    {
        const auto path = m_temp.Path() / ("probe" + std::to_string(++m_scripts) + ".sh");
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }

    test::TempDir m_temp;
    int m_scripts = 0;
};

TEST_F(VideoEncoderProbeTest, TheGameBinaryAnswersWhatThisProcessFinds)
{
    VideoEncoderProbe::SetProgram(TUMBLEWORKS_BINARY);
    std::string why;
    const VideoEncoder::Codec* probed = VideoEncoderProbe::Run(why);
    const VideoEncoder::Codec* here = VideoEncoder::BestCodec();
    EXPECT_EQ(probed, here) << why;
    EXPECT_EQ(why.empty(), here != nullptr) << why;
}

TEST_F(VideoEncoderProbeTest, AnAnswerIsTakenOnlyWhenItNamesAKnownEncoder)
{
    struct Case
    {
        const char* body;
        const VideoEncoder::Codec* codec;
        const char* why; // part of the reason given, when no codec
    };
    const Case cases[] = {
        {"echo 'codec libvpx-vp9'", VideoEncoder::CodecNamed("libvpx-vp9"), ""},
        {"echo 'none libavcodec.so.59 cannot be loaded'", nullptr, "libavcodec.so.59 cannot be loaded"},
        {"echo 'codec mjpeg'", nullptr, "gave no answer"},
        {"echo 'codec libx264'; kill -9 $$", nullptr, "died of signal 9"},
        {"exit 0", nullptr, "gave no answer"},
        // The child is told it is one, so it never starts a child of its own.
        {"[ \"$TW_VIDEO_ENCODER_PROBE_CHILD\" = 1 ] && echo 'codec libvpx-vp9'",
         VideoEncoder::CodecNamed("libvpx-vp9"), ""},
    };
    ASSERT_NE(cases[0].codec, nullptr);
    for (const Case& c : cases)
    {
        VideoEncoderProbe::SetProgram(Script(c.body));
        std::string why;
        EXPECT_EQ(VideoEncoderProbe::Run(why), c.codec) << c.body;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.body << ": " << why;
    }
}

TEST_F(VideoEncoderProbeTest, AProgramThatCannotStartLeavesTheAnswerToThisProcess)
{
    VideoEncoderProbe::SetProgram(m_temp.Path() / "no-such-program");
    std::string why;
    EXPECT_EQ(VideoEncoderProbe::Run(why), VideoEncoder::BestCodec()) << why;
}

TEST_F(VideoEncoderProbeTest, AProbeChildAsksInItsOwnProcess)
{
    const auto started = m_temp.Path() / "started";
    VideoEncoderProbe::SetProgram(Script("touch '" + started.string() + "'"));
    setenv("TW_VIDEO_ENCODER_PROBE_CHILD", "1", 1);
    std::string why;
    const VideoEncoder::Codec* codec = VideoEncoderProbe::Run(why);
    unsetenv("TW_VIDEO_ENCODER_PROBE_CHILD");
    EXPECT_FALSE(std::filesystem::exists(started)) << "a probe child started another";
    EXPECT_EQ(codec, VideoEncoder::BestCodec()) << why;
}

// Only the game's own main answers the probe's flag. A program that runs the game in its own
// process (a benchmark) must not have the recorder start it as the child: that would be the
// program run again, starting games of its own, each starting another.
TEST_F(VideoEncoderProbeTest, AnotherProgramRunningTheGameAsksInItsOwnProcess)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    AppOptions options;
    options.level = "L01_01";
    options.width = 320;
    options.height = 180;
    options.windowMode = AppOptions::WindowMode::Windowed;
    options.dataDir = m_temp.Path().string();
    options.frames = 3;
    options.logLevel = "error";
    {
        Application app(options);
        EXPECT_EQ(app.Run(), 0);
    }
    EXPECT_TRUE(VideoEncoderProbe::Program().empty()) << VideoEncoderProbe::Program();
}

} // namespace
} // namespace tw
