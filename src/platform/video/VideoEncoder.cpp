/*
 * Converts RGBA frames to YUV 4:2:0, encodes them and muxes the packets into a partial file that
 * takes its final name at the end. Open builds the whole FFmpeg chain in State, then each
 * EncodeFrame scales into one reused frame, sends it and drains the packets that are ready. Finish
 * flushes the encoder, drains the rest, writes the trailer, closes and renames. Time is counted in
 * frames: m_frames is both the next timestamp and the number accepted so far. Any failure leaves
 * m_finished false, and the destructor then deletes the partial file.
 */
#include "platform/video/VideoEncoder.h"

#include "platform/video/FFmpegLibrary.h"

#include <system_error>

namespace tw
{
namespace
{
// Only called once BestCodec has found the libraries loaded.
const FFmpegLibrary& Ff()
{
    return *FFmpegLibrary::Get();
}

// In order of preference. Each is a real-time setting: a clip is encoded while the game plays.
const VideoEncoder::Codec CODECS[] = {
    {"libx264", "mp4", ".mp4"},
    {"libvpx-vp9", "webm", ".webm"},
    {"libvpx", "webm", ".webm"},
};

std::string AvError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Ff().av_strerror(code, text, sizeof(text));
    return text;
}

// Fills `options` with the encoder's private settings and may set fields of `context`, so it has
// to run before avcodec_open2. The caller owns the dictionary and frees it.
void SetRealTimeOptions(const VideoEncoder::Codec& codec, AVCodecContext& context, AVDictionary*& options)
{
    const std::string name = codec.encoder;
    if (name == "libx264")
    {
        Ff().av_dict_set(&options, "preset", "ultrafast", 0);
        Ff().av_dict_set(&options, "tune", "zerolatency", 0);
        Ff().av_dict_set(&options, "crf", "23", 0);
    }
    else
    {
        Ff().av_dict_set(&options, "deadline", "realtime", 0);
        Ff().av_dict_set(&options, "cpu-used", name == "libvpx-vp9" ? "8" : "16", 0);
        if (name == "libvpx-vp9")
        {
            Ff().av_dict_set(&options, "row-mt", "1", 0);
        }
        // The VP8 and VP9 branch aims at a bit rate of 4 Mbit/s, where the libx264 branch sets a
        // constant quality through crf instead.
        context.bit_rate = 4'000'000;
    }
}
} // namespace

// Owns the FFmpeg objects of one clip. `stream` belongs to `format` and is freed with it, so the
// destructor does not release it separately.
struct VideoEncoder::State
{
    // Also runs after an Open that stopped halfway, when later members are still null; the FFmpeg
    // free functions accept that. The file is closed before the format context, because pb is
    // reached through it.
    ~State()
    {
        Ff().sws_freeContext(scale);
        Ff().av_frame_free(&frame);
        Ff().av_packet_free(&packet);
        Ff().avcodec_free_context(&codec);
        if (format != nullptr && ioOpen)
        {
            Ff().avio_closep(&format->pb);
        }
        Ff().avformat_free_context(format);
    }

    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scale = nullptr;
    bool ioOpen = false;
};

VideoEncoder::VideoEncoder() = default;

VideoEncoder::~VideoEncoder()
{
    if (!m_finished)
    {
        m_state.reset(); // closes the file first
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        std::filesystem::remove(m_partPath, error);
    }
}

// The result points into the static CODECS table, so callers may keep it and must not free it.
const VideoEncoder::Codec* VideoEncoder::BestCodec()
{
    if (FFmpegLibrary::Get() == nullptr)
    {
        return nullptr;
    }
    for (const Codec& codec : CODECS)
    {
        if (Ff().avcodec_find_encoder_by_name(codec.encoder) != nullptr)
        {
            return &codec;
        }
    }
    return nullptr;
}

const VideoEncoder::Codec* VideoEncoder::CodecNamed(std::string_view encoder)
{
    for (const Codec& codec : CODECS)
    {
        if (encoder == codec.encoder)
        {
            return &codec;
        }
    }
    return nullptr;
}

// The encoded width, after rounding down to even, which can be one less than the width given to
// Open.
int VideoEncoder::Width() const
{
    return m_state->codec->width;
}

int VideoEncoder::Height() const
{
    return m_state->codec->height;
}

std::unique_ptr<VideoEncoder> VideoEncoder::Open(const std::filesystem::path& path, int width, int height,
                                                 int framesPerSecond, std::string& error)
{
    if (FFmpegLibrary::Get() == nullptr)
    {
        error = "FFmpeg is not available (" + FFmpegLibrary::LoadError() + ")";
        return nullptr;
    }
    // The file name's container with the best codec it can hold; else the best codec in its own.
    const Codec* codec = nullptr;
    const AVCodec* encoder = nullptr;
    // Guesses from the file name alone; null when no muxer claims the extension.
    const AVOutputFormat* container = Ff().av_guess_format(nullptr, path.string().c_str(), nullptr);
    for (const Codec& candidate : CODECS)
    {
        const AVCodec* found = Ff().avcodec_find_encoder_by_name(candidate.encoder);
        // Both conditions must hold: the encoder exists here and the container accepts its codec.
        // For "clip.webm" libx264 is passed over even when installed, as WebM does not hold H.264,
        // and the VP9 entry is tried next.
        if (found != nullptr && container != nullptr &&
            Ff().avformat_query_codec(container, found->id, FF_COMPLIANCE_NORMAL) == 1)
        {
            codec = &candidate;
            encoder = found;
            break;
        }
    }
    // Reached when the extension is unknown or its container holds none of the codecs. The path is
    // kept as given, so with libx264 present "clip.xyz" becomes an MP4 under that name.
    if (codec == nullptr)
    {
        codec = BestCodec();
        encoder = codec != nullptr ? Ff().avcodec_find_encoder_by_name(codec->encoder) : nullptr;
        container = codec != nullptr ? Ff().av_guess_format(codec->container, nullptr, nullptr) : nullptr;
    }
    if (codec == nullptr || encoder == nullptr || container == nullptr)
    {
        error = "this system's libavcodec has no H.264, VP9 or VP8 encoder";
        return nullptr;
    }
    // Clearing the lowest bit turns 1281 into 1280. A width of 1 becomes 0, which the check below
    // rejects.
    width &= ~1;
    height &= ~1;
    if (width < 2 || height < 2 || framesPerSecond <= 0)
    {
        error = "the frame is too small to record";
        return nullptr;
    }

    std::unique_ptr<VideoEncoder> clip(new VideoEncoder());
    clip->m_state = std::make_unique<State>();
    clip->m_path = path;
    clip->m_partPath = std::filesystem::path(path.string() + ".part");
    State& s = *clip->m_state;
    // Code 0 means there is no FFmpeg error to spell out. Returning null from Open destroys
    // `clip`, which releases what was built so far.
    auto fail = [&](const char* what, int code)
    {
        error = code != 0 ? std::string(what) + ": " + AvError(code) : what;
        return nullptr;
    };

    // The container is passed explicitly because the name ends in ".part", from which no format
    // could be guessed.
    int result = Ff().avformat_alloc_output_context2(&s.format, container, nullptr, clip->m_partPath.c_str());
    if (result < 0 || s.format == nullptr)
    {
        return fail("cannot set up the container", result);
    }
    s.stream = Ff().avformat_new_stream(s.format, nullptr);
    s.codec = Ff().avcodec_alloc_context3(encoder);
    s.frame = Ff().av_frame_alloc();
    s.packet = Ff().av_packet_alloc();
    if (s.stream == nullptr || s.codec == nullptr || s.frame == nullptr || s.packet == nullptr)
    {
        return fail("out of memory", 0);
    }
    s.codec->width = width;
    s.codec->height = height;
    // One tick is one frame, so a plain frame counter can serve as the timestamp.
    s.codec->time_base = AVRational{1, framesPerSecond};
    s.codec->framerate = AVRational{framesPerSecond, 1};
    s.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // A keyframe at least every two seconds: 60 frames at 30 per second. This bounds how far a
    // player must decode after a seek.
    s.codec->gop_size = framesPerSecond * 2;
    // Without B-frames packets come out in display order, and the encoder need not hold frames
    // back to reorder them.
    s.codec->max_b_frames = 0;
    // Two encoder threads: the game keeps the rest of the machine.
    s.codec->thread_count = 2;
    // Some containers, MP4 among them, keep codec headers once in the file header instead of in
    // the stream. The flag must be set before the codec opens, since that is when the headers are
    // produced.
    if ((s.format->oformat->flags & AVFMT_GLOBALHEADER) != 0)
    {
        s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    AVDictionary* options = nullptr;
    SetRealTimeOptions(*codec, *s.codec, options);
    result = Ff().avcodec_open2(s.codec, encoder, &options);
    // Freed before the result is checked so that both outcomes release it; avcodec_open2 leaves
    // the entries it did not use in the dictionary.
    Ff().av_dict_free(&options);
    if (result < 0)
    {
        return fail("cannot open the video encoder", result);
    }
    // Has to follow avcodec_open2, so that the stream receives the codec headers the encoder made
    // while opening.
    result = Ff().avcodec_parameters_from_context(s.stream->codecpar, s.codec);
    if (result < 0)
    {
        return fail("cannot describe the video stream", result);
    }
    // Only a request: avformat_write_header may choose another time base, which is why Drain
    // rescales each packet.
    s.stream->time_base = s.codec->time_base;
    result = Ff().avio_open(&s.format->pb, clip->m_partPath.c_str(), AVIO_FLAG_WRITE);
    if (result < 0)
    {
        return fail("cannot create the clip file", result);
    }
    // Set only once the file is open, so State's destructor closes it exactly when there is
    // something to close.
    s.ioOpen = true;
    result = Ff().avformat_write_header(s.format, nullptr);
    if (result < 0)
    {
        return fail("cannot write the clip's header", result);
    }
    // Format and size must be in place before av_frame_get_buffer, which works out the planes from
    // them.
    s.frame->format = AV_PIX_FMT_YUV420P;
    s.frame->width = width;
    s.frame->height = height;
    result = Ff().av_frame_get_buffer(s.frame, 0);
    if (result < 0)
    {
        return fail("cannot allocate a frame", result);
    }
    return clip;
}

bool VideoEncoder::EncodeFrame(const std::uint8_t* rgba, int sourceWidth, int sourceHeight, int stride,
                               bool bottomUp, std::string& error)
{
    State& s = *m_state;
    // Returns the same context while the sizes are unchanged and replaces it when the source size
    // differs, so the source may be resized in the middle of a clip.
    s.scale = Ff().sws_getCachedContext(s.scale, sourceWidth, sourceHeight, AV_PIX_FMT_RGBA, s.codec->width,
                                        s.codec->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                                        nullptr);
    if (s.scale == nullptr)
    {
        error = "cannot convert the frame";
        return false;
    }
    // The encoder may still hold a reference to the previous picture's buffer; in that case this
    // gives the frame a buffer of its own, so writing does not alter a picture still being
    // encoded.
    int result = Ff().av_frame_make_writable(s.frame);
    if (result < 0)
    {
        error = "cannot reuse the frame: " + AvError(result);
        return false;
    }
    // For bottom-up input, start at the last row in memory and step backwards. With 4 rows and a
    // stride of 40 the start is rgba + 120 and the stride -40, which flips the picture without a
    // copy.
    const std::uint8_t* source[1] = {bottomUp ? rgba + static_cast<std::ptrdiff_t>(sourceHeight - 1) * stride
                                              : rgba};
    const int sourceStride[1] = {bottomUp ? -stride : stride};
    Ff().sws_scale(s.scale, source, sourceStride, 0, sourceHeight, s.frame->data, s.frame->linesize);
    s.frame->pts = m_frames;
    result = Ff().avcodec_send_frame(s.codec, s.frame);
    if (result < 0)
    {
        error = "cannot encode the frame: " + AvError(result);
        return false;
    }
    ++m_frames;
    // Draining after every send keeps the encoder's output from piling up, so it can accept the
    // next frame.
    return Drain(false, error);
}

// Moves every packet that is ready from the encoder to the file. `flushing` says that the
// end-of-stream marker has been sent, which makes end of file a normal way out rather than an
// error.
bool VideoEncoder::Drain(bool flushing, std::string& error)
{
    State& s = *m_state;
    for (;;)
    {
        int result = Ff().avcodec_receive_packet(s.codec, s.packet);
        // EAGAIN means that the encoder wants another frame before it can produce more.
        if (result == AVERROR(EAGAIN) || (flushing && result == AVERROR_EOF))
        {
            return true;
        }
        if (result < 0)
        {
            error = "cannot encode the frame: " + AvError(result);
            return false;
        }
        // Every frame lasts one tick; without it the container gives the last frame no time on
        // screen, and a one-frame clip would play as empty.
        if (s.packet->duration <= 0)
        {
            s.packet->duration = 1;
        }
        // From frame ticks to the stream's own: if the muxer chose 1/15360 at 30 frames per
        // second, timestamp 3 becomes 1536.
        Ff().av_packet_rescale_ts(s.packet, s.codec->time_base, s.stream->time_base);
        s.packet->stream_index = s.stream->index;
        // Takes over the packet's data and leaves it blank, so the same AVPacket can be filled
        // again on the next turn.
        result = Ff().av_interleaved_write_frame(s.format, s.packet);
        if (result < 0)
        {
            error = "cannot write the clip: " + AvError(result);
            return false;
        }
    }
}

bool VideoEncoder::Finish(std::string& error)
{
    State& s = *m_state;
    if (m_frames == 0)
    {
        error = "no frame was recorded";
        return false;
    }
    // A null frame puts the encoder into draining mode; it takes no more frames after this.
    int result = Ff().avcodec_send_frame(s.codec, nullptr);
    if (result < 0)
    {
        error = "cannot flush the encoder: " + AvError(result);
        return false;
    }
    if (!Drain(true, error))
    {
        return false;
    }
    result = Ff().av_write_trailer(s.format);
    if (result < 0)
    {
        error = "cannot finish the clip: " + AvError(result);
        return false;
    }
    result = Ff().avio_closep(&s.format->pb);
    // Cleared even when closing failed, since avio_closep has already reset the pointer and the
    // destructor must not close it again.
    s.ioOpen = false;
    if (result < 0)
    {
        error = "cannot close the clip: " + AvError(result);
        return false;
    }
    // Comes after the close, so that buffered data has been written out and any write error
    // reported before the final name appears.
    std::error_code renameError;
    std::filesystem::rename(m_partPath, m_path, renameError);
    if (renameError)
    {
        error = "cannot name the clip: " + renameError.message();
        return false;
    }
    m_finished = true;
    return true;
}

} // namespace tw
