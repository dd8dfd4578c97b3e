/*
 * Finds the codec a clip would use by asking a child process, so that FFmpeg's libraries are
 * loaded there and not in the caller. Run starts the program set by SetProgram with FLAG, reads
 * its standard output to the end and parses the first line; Answer is the child's half and prints
 * that line. The two prefixes below are the whole protocol between them. Where no child can be
 * used, Run does the lookup in its own process.
 */
#include "platform/video/VideoEncoderProbe.h"

#include "platform/core/Log.h"
#include "platform/video/FFmpegLibrary.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tw
{
namespace
{
// Both prefixes end in a space, so what follows them is exactly the encoder name or the reason.
// Answer prints them through data(), which works because they view whole, terminated literals.
constexpr std::string_view CODEC_ANSWER = "codec ";
constexpr std::string_view NONE_ANSWER = "none ";
// Set in the child's environment. A child never starts a child of its own: should the program
// not be one that answers the flag (it runs the game instead), the probe goes one level deep
// rather than on without end.
constexpr const char* CHILD_MARK = "TW_VIDEO_ENCODER_PROBE_CHILD";

// A static inside a function is built on first use, so SetProgram can be called even while other
// globals are being initialised.
std::mutex& ProgramMutex()
{
    static std::mutex s_mutex;
    return s_mutex;
}

std::filesystem::path& ProgramSlot()
{
    static std::filesystem::path s_program;
    return s_program;
}

const VideoEncoder::Codec* InProcess(std::string& why)
{
    const VideoEncoder::Codec* codec = VideoEncoder::BestCodec();
    if (codec == nullptr)
    {
        // The error is empty when FFmpeg loaded properly, and then the cause is that none of the
        // encoders is present.
        const std::string& error = FFmpegLibrary::LoadError();
        why = error.empty() ? "FFmpeg has no H.264, VP9 or VP8 encoder" : error;
    }
    return codec;
}

// Runs `program FLAG` and returns what it wrote, or false when it could not be started.
bool RunChild(const std::filesystem::path& program, std::string& output, int& status)
{
    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the started program; the copy that dup2 puts on
    // standard output does not inherit the flag and stays open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
    {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const std::string path = program.string();
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(VideoEncoderProbe::FLAG), nullptr};
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        environment.push_back(*entry);
    }
    // The vector holds bare pointers, so this string has to live until posix_spawn returns.
    std::string mark = Concat(CHILD_MARK, "=1");
    environment.push_back(mark.data());
    environment.push_back(nullptr);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or the read loop would not see end of file after the
    // child exits.
    close(pipeEnds[1]);
    if (spawned != 0)
    {
        close(pipeEnds[0]);
        return false;
    }
    char buffer[256];
    for (;;)
    {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof(buffer));
        // Once output holds 4096 bytes or more, further data is read and dropped, so a talkative
        // child does not block on a full pipe. The last append can start at 4095 bytes, so output
        // stays within 4351.
        if (got > 0 && output.size() < 4096)
        {
            output.append(buffer, static_cast<std::size_t>(got));
        }
        else if (got == 0 || (got < 0 && errno != EINTR))
        {
            break;
        }
    }
    close(pipeEnds[0]);
    // Collects the exit status, so the child does not linger as a zombie; a wait interrupted by a
    // signal is repeated.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return true;
}
} // namespace

void VideoEncoderProbe::SetProgram(std::filesystem::path program)
{
    std::lock_guard lock(ProgramMutex());
    ProgramSlot() = std::move(program);
}

// Returns a copy made under the lock, so the caller can use it while another thread sets a new
// program.
std::filesystem::path VideoEncoderProbe::Program()
{
    std::lock_guard lock(ProgramMutex());
    return ProgramSlot();
}

// Blocks until the child has closed its output and exited. On null, `why` holds the reason.
const VideoEncoder::Codec* VideoEncoderProbe::Run(std::string& why)
{
    const std::filesystem::path program = Program();
    if (program.empty() || std::getenv(CHILD_MARK) != nullptr)
    {
        return InProcess(why);
    }
    std::string output;
    int status = 0;
    if (!RunChild(program, output, status))
    {
        return InProcess(why); // no child to ask: the answer costs this process the libraries
    }
    // Without a newline, find gives npos and the whole output counts as the line.
    const std::string_view line = std::string_view(output).substr(0, output.find('\n'));
    if (WIFEXITED(status) && line.starts_with(CODEC_ANSWER))
    {
        // "codec libx264" leaves "libx264", which is looked up in this process's own table, as a
        // pointer from the child would mean nothing here. An unknown name falls through to the
        // "gave no answer" message.
        if (const VideoEncoder::Codec* codec = VideoEncoder::CodecNamed(line.substr(CODEC_ANSWER.size())))
        {
            return codec;
        }
    }
    // An empty reason is not accepted, so `why` is not left blank.
    if (WIFEXITED(status) && line.starts_with(NONE_ANSWER) && line.size() > NONE_ANSWER.size())
    {
        why = line.substr(NONE_ANSWER.size());
        return nullptr;
    }
    // A crash while loading or querying the libraries ends only the child and is reported here as
    // its signal.
    why = WIFSIGNALED(status)
              ? Concat("the encoder probe ", program.string(), " died of signal ", WTERMSIG(status))
              : Concat("the encoder probe ", program.string(), " gave no answer");
    return nullptr;
}

int VideoEncoderProbe::Answer()
{
    std::string why;
    const VideoEncoder::Codec* codec = InProcess(why);
    if (codec != nullptr)
    {
        std::printf("%s%s\n", CODEC_ANSWER.data(), codec->encoder);
    }
    else
    {
        std::printf("%s%s\n", NONE_ANSWER.data(), why.c_str());
    }
    // The flush makes a failed write show up in the exit code instead of being lost when the
    // process ends.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace tw
