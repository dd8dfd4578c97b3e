#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tw
{

// One video clip being written with FFmpeg: RGBA frames in, a finished file out.
//
// The codec is chosen at run time from what the installed libavcodec can encode: H.264 (libx264)
// in MP4, else VP9, else VP8, both in WebM; a file name that names a container (".webm", ".mkv")
// gets the best of those that container holds. The clip is written to "<path>.part" and renamed to
// `path` only when Finish succeeds, so a file under the final name is always complete; a clip
// that fails (or is destroyed unfinished) removes its partial file. The width and height are
// rounded down to even numbers (4:2:0 video); frames are scaled to that size.
//
// Not thread-safe: one thread at a time (the recording platform's worker).
class VideoEncoder
{
public:
    struct Codec
    {
        const char* encoder;   // libavcodec encoder name
        const char* container; // libavformat muxer name
        const char* extension; // ".mp4", ".webm"
    };

    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // The best codec this libavcodec can encode with; null when there is none or FFmpeg cannot be
    // loaded (FFmpegLibrary). The first call loads FFmpeg.
    static const Codec* BestCodec();
    // The codec of that encoder name among those a clip may use; null for any other name. Loads
    // nothing.
    static const Codec* CodecNamed(std::string_view encoder);
    // Opens a clip of `width` x `height` pixels at `framesPerSecond`. Null, with `error` set, when
    // the size is unusable or the file or the encoder cannot be opened.
    static std::unique_ptr<VideoEncoder> Open(const std::filesystem::path& path, int width, int height,
                                              int framesPerSecond, std::string& error);

    // Encodes one frame of `sourceWidth` x `sourceHeight` RGBA pixels, rows `stride` bytes apart,
    // top row first unless `bottomUp` (GL's order). False, with `error` set, when encoding or
    // writing failed; the clip is then unusable. Allocates nothing once the first frame is done.
    bool EncodeFrame(const std::uint8_t* rgba, int sourceWidth, int sourceHeight, int stride, bool bottomUp,
                     std::string& error);
    // Flushes the encoder, writes the trailer and renames the file to its final name.
    bool Finish(std::string& error);

    int Width() const;
    int Height() const;
    std::int64_t FramesWritten() const { return m_frames; }
    const std::filesystem::path& Path() const { return m_path; }

private:
    struct State;
    VideoEncoder();
    bool Drain(bool flushing, std::string& error);

    std::unique_ptr<State> m_state;
    std::filesystem::path m_path;
    std::filesystem::path m_partPath;
    std::int64_t m_frames = 0;
    bool m_finished = false;
};

} // namespace tw
