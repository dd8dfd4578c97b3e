/*
 * Boils a video file down to a small summary that a test can compare. Packets of the best video
 * stream go to the decoder, and one lambda collects the finished frames after each packet and
 * again after the final flush. Only the first frame is converted to RGB, to sample its colours
 * near two corners.
 */
#pragma once

// Reads a recorded clip back with FFmpeg itself, counting every decoded frame. For the targets
// that link FFmpeg (PkgConfig::FFMPEG).
extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tw::test
{

struct Decoded
{
    int frames = 0;
    int width = 0;
    int height = 0;
    // Both are differences between the red and blue channels, from -255 to 255: pure red at the
    // top gives `topRed` 255, while grey gives 0.
    int topRed = 0; // of the first frame's top-left and bottom-left pixels, as RGB
    int bottomBlue = 0;
    std::string codec;
};

// Frames, size and codec of the clip at `path`; no frames when it does not open.
inline Decoded Decode(const std::filesystem::path& path)
{
    Decoded out;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
    {
        // Nothing to close here: avformat_open_input frees the context itself when it fails.
        return out;
    }
    avformat_find_stream_info(format, nullptr);
    const int stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream < 0)
    {
        avformat_close_input(&format);
        return out;
    }
    const AVCodecParameters* parameters = format->streams[stream]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    AVCodecContext* context = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(context, parameters);
    avcodec_open2(context, decoder, nullptr);
    out.codec = decoder->name;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    auto receive = [&]
    {
        while (avcodec_receive_frame(context, frame) == 0)
        {
            if (out.frames++ == 0)
            {
                out.width = frame->width;
                out.height = frame->height;
                std::vector<std::uint8_t> rgb(static_cast<size_t>(frame->width) * frame->height * 3);
                SwsContext* toRgb = sws_getContext(
                    frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
                    frame->height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr);
                std::uint8_t* planes[1] = {rgb.data()};
                const int strides[1] = {frame->width * 3};
                sws_scale(toRgb, frame->data, frame->linesize, 0, frame->height, planes, strides);
                sws_freeContext(toRgb);
                // Samples two pixels in from the edges, at column 2 of row 2. For a width of 640
                // that is (2 * 640 + 2) * 3 = byte 3846. The bottom sample takes the third row
                // from the end.
                const size_t top = static_cast<size_t>(2 * frame->width + 2) * 3;
                const size_t bottom = static_cast<size_t>((frame->height - 3) * frame->width + 2) * 3;
                out.topRed = rgb[top] - rgb[top + 2];
                out.bottomBlue = rgb[bottom + 2] - rgb[bottom];
            }
        }
    };
    while (av_read_frame(format, packet) >= 0)
    {
        if (packet->stream_index == stream)
        {
            avcodec_send_packet(context, packet);
            // Emptied after each packet, because a decoder whose output is full accepts no more
            // input.
            receive();
        }
        av_packet_unref(packet);
    }
    // A null packet marks the end of the stream. The decoder then releases the frames it was
    // holding back, which would otherwise be missing from the count.
    avcodec_send_packet(context, nullptr);
    receive();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&format);
    return out;
}

} // namespace tw::test
