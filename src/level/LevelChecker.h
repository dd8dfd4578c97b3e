#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw
{

class World;

// One thing a designer would want fixed in a level scene: the scene file, the object it concerns
// (its path from the scene root, empty for the scene as a whole) and what is wrong.
struct LevelProblem
{
    std::string file;
    std::string object;
    std::string what;
};

// Loads "Scenes/<sceneName>.scene.json" into `world` (which should hold no objects yet) and
// reports what stops it from playing as a level: a level scene with content but no Level, a
// missing camera rig, viewpoint or phone/tablet variant, a goal without a last-ball trigger, an
// emitter or goal list entry that names no object, an element off the "Interactive" layer, and
// the named objects the tutorials look for. A scene is a level scene when scene data of the same
// name exists (Gameplay/SceneData/<name>); other scenes without a Level have nothing to report.
// Only Awake runs: nothing starts and no frame is stepped. Objects stay in `world`, which should
// have its physics system (the scene's bodies and colliders join it).
std::vector<LevelProblem> CheckLevelScene(World& world, std::string_view sceneName);

// The same in a world of its own with physics, destroyed before this returns; the world that was
// current before is current again afterwards.
std::vector<LevelProblem> CheckLevelScene(std::string_view sceneName);

// The names of the scenes in the asset roots' Scenes folders, sorted, each once.
std::vector<std::string> ListScenes();

} // namespace tw
