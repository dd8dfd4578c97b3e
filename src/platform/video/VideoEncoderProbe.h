#pragma once

#include "platform/video/VideoEncoder.h"

#include <filesystem>
#include <string>

namespace tw
{

// Finds out which codec this system's FFmpeg can encode clips with, in a child process when a
// program is set to answer: FFmpeg's libraries and the dozens they pull in (some 20 MB resident)
// then stay out of the game until a clip is recorded. Without a program, or when the program
// cannot be started, it asks in this process (VideoEncoder::BestCodec), which loads FFmpeg.
//
// The child is `program` run with FLAG as its only argument; it writes one line to its standard
// output, "codec <encoder name>" or "none <why>", and exits (Answer). Its environment marks it as
// a probe child, which asks in its own process should it ever run the probe itself.
class VideoEncoderProbe
{
public:
    static constexpr const char* FLAG = "--probe-video-encoder";

    // The program that answers (the game's own binary); empty asks in this process.
    static void SetProgram(std::filesystem::path program);
    static std::filesystem::path Program();

    // The best codec, or null with `why` set. Blocks until the answer is in (a child takes a tenth
    // of a second or so): call it off the main thread.
    static const VideoEncoder::Codec* Run(std::string& why);

    // The child's side: writes the answer line to standard output; returns the exit code.
    static int Answer();
};

} // namespace tw
