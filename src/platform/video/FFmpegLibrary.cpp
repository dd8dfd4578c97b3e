/*
 * Loads FFmpeg's shared libraries with dlopen and fills a table of function pointers, once per
 * process. Both public calls go through Library, which runs Load on first use and keeps its
 * result, whether success or failure. A failed load is therefore not tried again, and its error
 * text stays available.
 */
#include "platform/video/FFmpegLibrary.h"

#include <dlfcn.h>
#include <mutex>

namespace tw
{
namespace
{
// The outcome of the one load attempt; `functions` may be partly filled when ok is false, so Get
// tests ok before handing it out.
struct Loaded
{
    FFmpegLibrary functions;
    bool ok = false;
    std::string error;
};

void* Open(const char* base, int major, std::string& error)
{
    // Base "avutil" with major 57 gives "libavutil.so.57".
    const std::string soname = std::string("lib") + base + ".so." + std::to_string(major);
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL keeps
    // the library's symbols from serving libraries loaded afterwards.
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        error = soname + " cannot be loaded";
    }
    return handle;
}

Loaded Load()
{
    Loaded loaded;
    // Never closed: the encoder may run until the process ends.
    void* avutil = Open("avutil", LIBAVUTIL_VERSION_MAJOR, loaded.error);
    // Each library is tried only if the one before it opened, so the error names the first that
    // failed and is not overwritten.
    void* swscale = avutil ? Open("swscale", LIBSWSCALE_VERSION_MAJOR, loaded.error) : nullptr;
    void* avcodec = swscale ? Open("avcodec", LIBAVCODEC_VERSION_MAJOR, loaded.error) : nullptr;
    void* avformat = avcodec ? Open("avformat", LIBAVFORMAT_VERSION_MAJOR, loaded.error) : nullptr;
    if (avformat == nullptr)
    {
        return loaded;
    }
    bool complete = true;
#define TW_FFMPEG_RESOLVE(library, name)                                                                     \
    loaded.functions.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));                      \
    if (loaded.functions.name == nullptr && complete)                                                        \
    {                                                                                                        \
        complete = false;                                                                                    \
        loaded.error = "FFmpeg has no " #name;                                                               \
    }
    // Expands to one dlsym per listed function. The lookup goes on after a miss, but `complete`
    // keeps the first missing name in the error.
    TW_FFMPEG_FUNCTIONS(TW_FFMPEG_RESOLVE)
#undef TW_FFMPEG_RESOLVE
    loaded.ok = complete;
    if (complete)
    {
        // Failures come back as results and the game logs them; the libraries stay quiet.
        loaded.functions.av_log_set_level(AV_LOG_QUIET);
    }
    return loaded;
}

const Loaded& Library()
{
    static std::once_flag s_once;
    static Loaded s_loaded;
    std::call_once(s_once, [] { s_loaded = Load(); });
    return s_loaded;
}
} // namespace

const FFmpegLibrary* FFmpegLibrary::Get()
{
    const Loaded& loaded = Library();
    return loaded.ok ? &loaded.functions : nullptr;
}

const std::string& FFmpegLibrary::LoadError()
{
    // Goes through Library too, so calling this before Get also triggers the load.
    return Library().error;
}

} // namespace tw
