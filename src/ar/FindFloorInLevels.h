#pragma once

#include "platform/core/Event.h"

#include <string>

namespace tw
{

class World;

// A developer tool (the developer options' "FloorsInLevels" and "ManualCheckFloorsInLevels"):
// loads the build's scenes one after another, from build index 1, and notes for each the renderers
// whose object name ends with "_Floor", or " -> None" when it has none. Run goes through every
// scene by itself; StartNextSceneTest loads just the next one, so a person can look at it. After
// the last scene it logs how many scenes are loaded and then the notes, and starts over.
//
// Works on the current world; the loads replace the scene being played (a developer's tool).
class FindFloorInLevels
{
public:
    static constexpr const char* FLOOR_SUFFIX = "_Floor";

    static void Run();
    static void StartAutoTestScenes();
    static void StartNextSceneTest();
    static void CheckNextScene();

    static const std::string& Message() { return s_message; }
    static int CurrentScene() { return s_currentScene; }

private:
    static void HandleSceneLoaded(World& world);

    static std::string s_message;
    static int s_currentScene;
    static bool s_autoJumpToNextScene;
    static ScopedConnection s_sceneLoaded;
};

} // namespace tw
