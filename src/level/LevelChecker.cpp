/*
 * Builds a scene's objects in a world and collects everything that keeps it from playing as a
 * level, and lists the scene names that can be checked. The overload that takes only a name makes
 * a temporary world with physics and passes it to the other, which reads the scene's JSON, builds
 * the objects and then searches the world. The checks write into one Report, and a failed check
 * does not stop the ones after it, so a single run gives the whole list. Only an unreadable file,
 * or a scene without a Level that need not have one, ends the run early.
 */
#include "level/LevelChecker.h"

#include "balls/BallEmitterLevelData.h"
#include "balls/BallGoal.h"
#include "balls/BallGoalLevelData.h"
#include "elements/InteractiveElement.h"
#include "game/GameTypes.h"
#include "game/SRLayers.h"
#include "level/LastBallTrigger.h"
#include "level/Level.h"
#include "level/LevelCamera.h"
#include "level/LevelCameras.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

namespace tw
{
namespace
{

// The slash and the leading dots belong to the constants, so plain concatenation gives
// "Scenes/L01_04.scene.json" for the scene L01_04.
constexpr std::string_view SCENE_FOLDER = "Scenes/";
constexpr std::string_view SCENE_EXTENSION = ".scene.json";
constexpr std::string_view SCENE_DATA_FOLDER = "Gameplay/SceneData/";
constexpr std::string_view DATA_EXTENSION = ".asset.json";

// Objects the tutorials look for by name, in the level that has content.
struct RequiredObject
{
    std::string_view scene;
    std::string_view object;
};
// The array's size is written out, so a new entry needs the count raised with it.
constexpr std::array<RequiredObject, 1> REQUIRED_OBJECTS = {{
    {"L01_04", "ColourChangeTutorialTarget"},
}};

// Climbs the parents and puts each name in front, so a Head under Person under Room gives
// "Room/Person/Head". A root object gives just its own name.
std::string PathOf(const GameObject& object)
{
    std::string path = object.Name();
    for (const Transform* t = object.GetTransform().Parent(); t != nullptr; t = t->Parent())
    {
        path = Concat(t->GetGameObject().Name(), "/", path);
    }
    return path;
}

class Report
{
public:
    explicit Report(std::string file) : m_file(std::move(file)) {}
    void Add(std::string object, std::string what)
    {
        // The file name is copied, not moved, because the next problem needs it again.
        m_problems.push_back({m_file, std::move(object), std::move(what)});
    }
    void Add(const GameObject& object, std::string what) { Add(PathOf(object), std::move(what)); }
    // Moves the list out, so this is the last call to make on a report.
    std::vector<LevelProblem> Take() { return std::move(m_problems); }

private:
    std::string m_file;
    std::vector<LevelProblem> m_problems;
};

// A missing camera is reported against the rig, as there is no camera object to name, and the
// return keeps the variant checks from using the null pointer. The two variants are tested
// separately, so one camera can give two problems.
void CheckViewpoint(Report& report, const GameObject& rig, const LevelCamera* camera, std::string_view which)
{
    if (camera == nullptr)
    {
        report.Add(rig, Concat("no ", which, " camera"));
        return;
    }
    if (camera->Standard() == nullptr)
    {
        report.Add(camera->GetGameObject(), Concat(which, " camera has no phone variant"));
    }
    if (camera->IPad() == nullptr)
    {
        report.Add(camera->GetGameObject(), Concat(which, " camera has no tablet variant"));
    }
}

void CheckLevel(Report& report, const Level& level)
{
    const GameObject& object = level.GetGameObject();
    if (const LevelCameras* cameras = level.Cameras())
    {
        CheckViewpoint(report, cameras->GetGameObject(), cameras->Intro(), "intro");
        CheckViewpoint(report, cameras->GetGameObject(), cameras->Game(), "game");
    }
    else
    {
        report.Add(object, "no LevelCameras among the level's children");
    }
    const auto& emitters = level.EmitterDatas();
    // An entry that names nothing can only be identified by its place in the list, so the message
    // gives the index, counted from zero.
    for (std::size_t i = 0; i < emitters.size(); ++i)
    {
        if (emitters[i].Emitter() == nullptr)
        {
            report.Add(object, Concat("emitter list entry ", i, " names no emitter"));
        }
    }
    const auto& goals = level.BallGoalDatas();
    for (std::size_t i = 0; i < goals.size(); ++i)
    {
        if (goals[i].Goal() == nullptr)
        {
            report.Add(object, Concat("goal list entry ", i, " names no goal"));
        }
    }
}

} // namespace

// The world passed in stays current after the return, since nothing here puts the earlier one
// back.
std::vector<LevelProblem> CheckLevelScene(World& world, std::string_view sceneName)
{
    const std::string path = Concat(SCENE_FOLDER, sceneName);
    Report report(Concat(path, SCENE_EXTENSION));
    RegisterGameTypes();
    world.MakeCurrent();
    SceneLoader::Install(world);

    const std::optional<nlohmann::json> description =
        AssetDatabase::Instance().ReadJson(path, SCENE_EXTENSION);
    // Without a description there is nothing to build, so this is then the only problem in the
    // result.
    if (!description)
    {
        report.Add("", "the scene file is missing or not JSON");
        return report.Take();
    }
    // The order of the tests matters: at() throws when the value is not an object or the key is
    // absent. A scene with an empty "objects" array counts as having no content.
    const bool hasContent = description->is_object() && description->contains("objects") &&
                            description->at("objects").is_array() && !description->at("objects").empty();
    SceneLoader::BuildObjects(world, *description, Concat(path, SCENE_EXTENSION));

    const std::vector<Level*> levels = world.FindObjectsOfType<Level>(true);
    // Without a Level, only a scene that has both scene data and content is at fault. That case
    // carries on to the checks below, where the loop over the levels has nothing to do; any other
    // returns an empty list.
    if (levels.empty())
    {
        const bool isLevelScene =
            AssetDatabase::Instance().Exists(Concat(SCENE_DATA_FOLDER, sceneName), DATA_EXTENSION);
        if (isLevelScene && hasContent)
        {
            report.Add("", "a level scene with content but no Level component");
        }
        else
        {
            return report.Take();
        }
    }
    for (const Level* level : levels)
    {
        CheckLevel(report, *level);
    }
    // Goals are searched for in the whole world, not through a level's list, so one that the list
    // leaves out is checked too.
    for (const BallGoal* goal : world.FindObjectsOfType<BallGoal>(true))
    {
        if (goal->GetGameObject().GetComponentInChildren<LastBallTrigger>(true) == nullptr)
        {
            report.Add(goal->GetGameObject(), "goal without a LastBallTrigger child");
        }
    }
    const int interactiveLayer = SRLayers::Interactive().Number();
    for (const InteractiveElement* element : world.FindObjectsOfType<InteractiveElement>(true))
    {
        const GameObject& object = element->GetGameObject();
        if (object.Layer() != interactiveLayer)
        {
            report.Add(object, Concat("interactive element on layer ", object.Layer(), ", not \"",
                                      SRLayers::Interactive().Name(), "\""));
        }
    }
    // A scene without content is spared this check, as it could not hold the named objects yet.
    if (hasContent)
    {
        for (const RequiredObject& required : REQUIRED_OBJECTS)
        {
            if (required.scene != sceneName)
            {
                continue;
            }
            // Null entries in the object list are skipped before the name is read. The name has to
            // match exactly, including case.
            const bool found =
                std::any_of(world.Objects().begin(), world.Objects().end(),
                            [&](const auto& object) { return object && object->Name() == required.object; });
            if (!found)
            {
                report.Add("",
                           Concat("no object named \"", required.object, "\" (the tutorials look for it)"));
            }
        }
    }
    return report.Take();
}

std::vector<LevelProblem> CheckLevelScene(std::string_view sceneName)
{
    // Taken before the new world is made current by the check; HasCurrent is asked first because
    // there may be none.
    World* previous = World::HasCurrent() ? &World::Current() : nullptr;
    // Declared outside the block so that the result outlives the world; it holds strings, not
    // pointers to objects.
    std::vector<LevelProblem> problems;
    {
        // Objects go first, then the physics they are registered with, then the world.
        World world;
        // Held by pointer so that it can be destroyed by hand between the objects and the world.
        auto physics = std::make_unique<PhysicsSystem>(world);
        problems = CheckLevelScene(world, sceneName);
        world.DestroyAllObjects();
        physics.reset();
    }
    if (previous != nullptr)
    {
        previous->MakeCurrent();
    }
    return problems;
}

// The set does both the sorting and the removal of duplicates, so a scene found under two roots is
// listed once.
std::vector<std::string> ListScenes()
{
    std::set<std::string> names;
    for (const std::filesystem::path& root : AssetDatabase::Instance().Roots())
    {
        std::error_code error;
        const std::filesystem::path folder = root / SCENE_FOLDER;
        // With the error code, a root that has no Scenes folder gives an empty range instead of an
        // exception. Subfolders are not entered.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        {
            const std::string file = entry.path().filename().string();
            // The size test drops a file named just ".scene.json", which would give an empty scene
            // name. "L01_04.scene.json" has 17 characters, and taking off the extension's 11
            // leaves "L01_04".
            if (entry.is_regular_file(error) && file.size() > SCENE_EXTENSION.size() &&
                file.ends_with(SCENE_EXTENSION))
            {
                names.insert(file.substr(0, file.size() - SCENE_EXTENSION.size()));
            }
        }
    }
    return {names.begin(), names.end()};
}

} // namespace tw
