// tw_levelcheck [scene...]: checks the named scenes (default: every scene of the asset roots) and
// prints "file: object: what" per problem. Exits 1 when there is any problem.
#include "level/LevelChecker.h"
#include "platform/core/Log.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> scenes(argv + 1, argv + argc);
    for (const std::string& scene : scenes)
    {
        if (scene == "--help" || scene == "-h")
        {
            std::puts("usage: tw_levelcheck [scene...]  (default: every scene; names as in "
                      "Scenes/<name>.scene.json)");
            return 0;
        }
    }
    if (scenes.empty())
    {
        scenes = tw::ListScenes();
    }
    // Content errors of the loader still reach stderr; the report itself goes to stdout.
    tw::Log::SetLevel(tw::LogLevel::Error);
    int problemCount = 0;
    for (const std::string& scene : scenes)
    {
        for (const tw::LevelProblem& problem : tw::CheckLevelScene(scene))
        {
            std::printf("%s: %s: %s\n", problem.file.c_str(), problem.object.c_str(), problem.what.c_str());
            ++problemCount;
        }
    }
    std::fflush(stdout);
    if (problemCount > 0)
    {
        std::fprintf(stderr, "tw_levelcheck: %d problem(s) in %zu scene(s) checked\n", problemCount,
                     scenes.size());
        return 1;
    }
    return 0;
}
