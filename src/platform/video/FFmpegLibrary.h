#pragma once

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <string>

// The functions of FFmpeg's libraries the clip encoder calls, each with its library.
#define TW_FFMPEG_FUNCTIONS(X)                                                                               \
    X(avutil, av_dict_set)                                                                                   \
    X(avutil, av_dict_free)                                                                                  \
    X(avutil, av_frame_alloc)                                                                                \
    X(avutil, av_frame_free)                                                                                 \
    X(avutil, av_frame_get_buffer)                                                                           \
    X(avutil, av_frame_make_writable)                                                                        \
    X(avutil, av_log_set_level)                                                                              \
    X(avutil, av_strerror)                                                                                   \
    X(swscale, sws_getCachedContext)                                                                         \
    X(swscale, sws_scale)                                                                                    \
    X(swscale, sws_freeContext)                                                                              \
    X(avcodec, avcodec_find_encoder_by_name)                                                                 \
    X(avcodec, avcodec_alloc_context3)                                                                       \
    X(avcodec, avcodec_open2)                                                                                \
    X(avcodec, avcodec_free_context)                                                                         \
    X(avcodec, avcodec_parameters_from_context)                                                              \
    X(avcodec, avcodec_send_frame)                                                                           \
    X(avcodec, avcodec_receive_packet)                                                                       \
    X(avcodec, av_packet_alloc)                                                                              \
    X(avcodec, av_packet_free)                                                                               \
    X(avcodec, av_packet_rescale_ts)                                                                         \
    X(avformat, av_guess_format)                                                                             \
    X(avformat, avformat_query_codec)                                                                        \
    X(avformat, avformat_alloc_output_context2)                                                              \
    X(avformat, avformat_new_stream)                                                                         \
    X(avformat, avformat_write_header)                                                                       \
    X(avformat, avformat_free_context)                                                                       \
    X(avformat, av_interleaved_write_frame)                                                                  \
    X(avformat, av_write_trailer)                                                                            \
    X(avformat, avio_open)                                                                                   \
    X(avformat, avio_closep)

namespace tw
{

// FFmpeg, loaded the first time a clip needs it instead of when the process starts: linked
// directly, its libraries and theirs (well over a hundred) add tens of milliseconds to every start
// of the game, recording or not. The libraries are the ones of the major versions the headers
// name (libavcodec.so.59 and so on), so the structures the headers describe are theirs.
//
// Thread-safe: the first Get loads (on whichever thread asks; the recording platform asks on its
// worker), later ones return the same answer.
struct FFmpegLibrary
{
#define TW_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
    TW_FFMPEG_FUNCTIONS(TW_FFMPEG_POINTER)
#undef TW_FFMPEG_POINTER

    // The loaded functions; null when a library or a function is missing (see LoadError).
    static const FFmpegLibrary* Get();
    // Why Get returned null; empty after a successful load.
    static const std::string& LoadError();
};

} // namespace tw
