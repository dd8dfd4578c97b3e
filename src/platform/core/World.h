#pragma once

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/core/WorldSystem.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw
{

struct Scene
{
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return handle != 0; }
};

// Builds a scene's objects into the world. Given the scene to fill (name and build index already
// resolved); returns false when the scene cannot be loaded (the loader logs why).
using SceneBuilder = std::function<bool(World&, const Scene&)>;

// The set of live scene objects and the frame loop that drives them. One world is "current" at a
// time: the first one created while none is current, or the one last made current; during its own
// Step a world is current, and the one current before is current again afterwards. Destroying the
// current world leaves none current. Game code reaches it through the static helpers. Main thread
// only.
class World
{
public:
    static constexpr int DONT_DESTROY_ON_LOAD_SCENE = -1;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();
    void MakeCurrent();

    // --- objects ---------------------------------------------------------------------------
    // New root object in the active scene, active, on layer 0, tagged "Untagged".
    GameObject* CreateObject(std::string name);
    // Queues destruction of a component, or of an object with its children and components, at the
    // end of the frame (at once when called outside a frame). Destroying twice is harmless.
    void Destroy(Object* object);
    // Destroys now, with OnDisable and OnDestroy; never call it on the object whose callback runs.
    void DestroyImmediate(Object* object);
    // Destroys every object at once, with OnDisable and OnDestroy as DestroyImmediate would
    // (shutdown: systems that components unregister from must still exist, so call this before
    // destroying them).
    void DestroyAllObjects();
    // Keeps a root object (and its children) across scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // Objects in creation order (destroyed ones included until the end of the frame; an object
    // destroyed immediately leaves a null entry until then).
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return m_objects; }
    // The first active, enabled component of type T in the loaded scenes, in creation order.
    template <typename T> T* FindFirstObjectOfType(bool includeInactive = false) const
    {
        for (const auto& obj : m_objects)
        {
            if (!obj || obj->IsDestroying() || (!includeInactive && !obj->ActiveInHierarchy()))
            {
                continue;
            }
            for (const auto& c : obj->Components())
            {
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying())
                {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const
    {
        std::vector<T*> out;
        for (const auto& obj : m_objects)
        {
            if (!obj || obj->IsDestroying() || (!includeInactive && !obj->ActiveInHierarchy()))
            {
                continue;
            }
            for (const auto& c : obj->Components())
            {
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroying())
                {
                    out.push_back(t);
                }
            }
        }
        return out;
    }
    // First active object with this name or tag; null when none.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;

    // While a batch is open, new components are not awoken; closing the outermost batch awakes
    // (and enables) every component added during it, in creation order. Scene and template
    // loaders wrap their work in a batch so Awake sees every object and field of the load.
    void BeginLoadBatch() { ++m_loadBatchDepth; }
    void EndLoadBatch();

    // --- scenes ----------------------------------------------------------------------------
    // Scene names by build index (index 0 first); set once from the catalogue.
    void SetSceneList(std::vector<std::string> names) { m_sceneList = std::move(names); }
    const std::vector<std::string>& SceneList() const { return m_sceneList; }
    void SetSceneBuilder(SceneBuilder builder) { m_sceneBuilder = std::move(builder); }
    // Replaces every object not kept across loads with the named scene. Asked during a frame, the
    // load happens at the end of that frame; the last request of a frame wins. An unknown name or
    // index logs an error and changes nothing.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    bool HasPendingSceneLoad() const { return m_pendingLoad.has_value(); }
    const Scene& ActiveScene() const { return m_activeScene; }
    // Called by a successful load, after the scene's objects awoke.
    Event<void(const Scene&)>& SceneLoaded() { return m_sceneLoaded; }
    // Called when a load is about to replace the scene given (the one still active), before any of
    // its objects is destroyed: objects that survive loads can take back what they lent to them.
    Event<void(const Scene&)>& SceneUnloading() { return m_sceneUnloading; }

    // --- frame loop ------------------------------------------------------------------------
    // Advances one frame by `unscaledDeltaTime` real seconds (negative counts as 0).
    void Step(float unscaledDeltaTime);
    FrameClock& Clock() { return m_clock; }
    const FrameClock& Clock() const { return m_clock; }
    bool InFrame() const { return m_inFrame; }
    void AddSystem(WorldSystem* system);
    void RemoveSystem(WorldSystem* system);

    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();
    bool IsQuitting() const { return m_quitting; }

    // --- routines (used by Component) ------------------------------------------------------
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component& owner);
    int RunningRoutineCount() const;

private:
    friend class GameObject;
    friend class Component;

    struct RoutineEntry
    {
        uint64_t id;
        ObjectId owner;
        Routine routine;
        bool stopped = false;
    };

    // Lifecycle helpers called by GameObject and Component.
    void ComponentAdded(Component& component);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void QueueStart(Component& component);

    void RunPendingStarts();
    void TickRoutines();
    bool RoutineReady(Routine::promise_type& leaf) const;
    void ResumeRoutine(RoutineEntry& entry);
    void FlushDestroyed();
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void MarkDestroying(GameObject& object);
    void CompactObjects();
    void PerformSceneLoad();
    template <typename Fn> void ForEachActiveComponent(Fn&& fn);

    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Ref<Component>> m_pendingStart;
    std::vector<Ref<Component>> m_pendingAwake;
    std::vector<ObjectId> m_destroyQueue;
    std::vector<WorldSystem*> m_systems;
    std::vector<RoutineEntry> m_routines;
    uint64_t m_nextRoutineId = 0;
    uint64_t m_runningRoutine = 0;

    std::vector<std::string> m_sceneList;
    SceneBuilder m_sceneBuilder;
    std::optional<Scene> m_pendingLoad;
    Scene m_activeScene;
    int m_nextSceneHandle = 1;
    Event<void(const Scene&)> m_sceneLoaded;
    Event<void(const Scene&)> m_sceneUnloading;

    FrameClock m_clock;
    int m_loadBatchDepth = 0;
    bool m_inFrame = false;
    bool m_quitting = false;
    bool m_objectsDirty = false;
};

} // namespace tw
