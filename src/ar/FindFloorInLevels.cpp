/*
 * Walks through the build's scenes by index and collects a text report of floor objects.
 * CheckNextScene starts a load, and HandleSceneLoaded scans the result and, in automatic mode,
 * calls CheckNextScene again. Progress is held in static members, so it carries over from one
 * scene and one call to the next.
 */
#include "ar/FindFloorInLevels.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

namespace tw
{

std::string FindFloorInLevels::s_message;
int FindFloorInLevels::s_currentScene = 0;
bool FindFloorInLevels::s_autoJumpToNextScene = false;
ScopedConnection FindFloorInLevels::s_sceneLoaded;

void FindFloorInLevels::Run()
{
    s_currentScene = 0;
    s_message.clear();
    CheckNextScene();
}

void FindFloorInLevels::StartAutoTestScenes()
{
    s_autoJumpToNextScene = true;
    CheckNextScene();
}

void FindFloorInLevels::StartNextSceneTest()
{
    s_autoJumpToNextScene = false;
    CheckNextScene();
}

void FindFloorInLevels::CheckNextScene()
{
    World& world = World::Current();
    // Incremented before use, so index 0 is skipped. With five scenes, indices 1 to 4 are loaded
    // and the next call reaches 5, logs the report and resets.
    ++s_currentScene;
    if (s_currentScene < static_cast<int>(world.SceneList().size()))
    {
        World* target = &world;
        s_sceneLoaded = world.SceneLoaded().Subscribe([target](const Scene&) { HandleSceneLoaded(*target); });
        world.LoadScene(s_currentScene);
        return;
    }
    Log::Info(Concat("FindFloorInLevels: ", world.ActiveScene().IsValid() ? 1 : 0, " scene(s) loaded"));
    Log::Info(s_message);
    s_currentScene = 0;
    s_message.clear();
}

void FindFloorInLevels::HandleSceneLoaded(World& world)
{
    // Must come before CheckNextScene below, which stores a new connection in the same member.
    s_sceneLoaded.Disconnect();
    const std::string& scene = world.ActiveScene().name;
    bool found = false;
    for (const MeshRenderer* renderer : world.FindObjectsOfType<MeshRenderer>(true))
    {
        const std::string& name = renderer->GetGameObject().Name();
        // Case-sensitive and only at the end: "Room_Floor" matches, "Floor_1" does not.
        if (name.ends_with(FLOOR_SUFFIX))
        {
            s_message += scene + " ->" + name + "\n";
            found = true;
        }
    }
    if (!found)
    {
        s_message += scene + " -> None\n";
    }
    if (s_autoJumpToNextScene)
    {
        CheckNextScene();
    }
}

} // namespace tw
