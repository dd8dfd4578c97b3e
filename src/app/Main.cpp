#include "app/AchievementListing.h"
#include "app/Application.h"
#include "app/CommandLine.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/video/VideoEncoderProbe.h"

#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <string_view>

int main(int argc, char** argv)
{
#ifdef __GLIBC__
    // Blocks of 128 KB and more get pages of their own, which go back to the system when freed.
    // By default the threshold rises to the largest block freed so far: once the start has freed
    // a decoded image, later blocks of that size come from the heap, whose freed middle is never
    // handed back (some 20 MB of a level's run sat free in it).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // The game asks its own binary, in a child process, which video encoder FFmpeg offers. Only
    // this main answers the flag: another program that runs the game (a benchmark) asks in its own
    // process, or the child would be that program run again, starting games of its own.
    if (argc == 2 && std::string_view(argv[1]) == tw::VideoEncoderProbe::FLAG)
    {
        return tw::VideoEncoderProbe::Answer();
    }
    tw::VideoEncoderProbe::SetProgram("/proc/self/exe");
    const tw::CommandLineResult parsed =
        tw::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty())
    {
        std::fprintf(stderr, "tumbleworks: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help)
    {
        std::fputs(tw::UsageText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version)
    {
        std::printf("tumbleworks %s\n", TUMBLEWORKS_VERSION);
        return 0;
    }
    if (parsed.options.achievements)
    {
        if (!parsed.options.logLevel.empty())
        {
            tw::Log::SetLevel(parsed.options.logLevel);
        }
        if (!parsed.options.dataDir.empty())
        {
            tw::DataDirectory::Set(parsed.options.dataDir);
        }
        const std::filesystem::path dataDir = tw::DataDirectory::Get();
        return tw::PrintAchievements(dataDir.empty() ? dataDir : dataDir / tw::SettingsStore::FILE_NAME,
                                     stdout);
    }
    tw::Application app(parsed.options);
    return app.Run();
}
