/*
 * Owns the scene objects and drives their components from Awake to OnDestroy, frame by frame. Step
 * updates the clock, runs fixed steps, starts, updates and routines, then the systems' phases, and
 * only at the end frees queued objects and performs a pending scene load. Callbacks can create,
 * destroy or stop things while a list is being walked, so loops use indices, destroyed objects
 * leave null slots until CompactObjects, and queues hold ids or Refs instead of plain pointers.
 * Component flags are set before the matching callback, which keeps a nested call from notifying
 * twice.
 */
#include "platform/core/World.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace tw
{

namespace
{
World* s_current = nullptr;
} // namespace

World::World()
{
    if (!s_current)
    {
        s_current = this;
    }
    // Handles start at 1 because 0 means an invalid scene; build index -1 marks a scene that is
    // not from the scene list.
    m_activeScene = {m_nextSceneHandle++, "Untitled", -1};
}

World::~World()
{
    // Runs before s_current is cleared, so handlers that call Current() while this world is
    // current still reach it.
    DestroyAllObjects();
    if (s_current == this)
    {
        s_current = nullptr;
    }
}

void World::DestroyAllObjects()
{
    // Every root with its subtree, newest first, as DestroyImmediate would: OnDisable, then the
    // children, then OnDestroy, so components leave the registries they joined (the UI's lists of
    // canvases and selectables, the systems' lists) before their memory goes. Handlers may create
    // or destroy objects of their own; those go too, for a few rounds: a handler that keeps making
    // new objects (a singleton re-created on demand) must not keep shutdown from ending, so what
    // is left after that is deleted without notifications.
    constexpr int MAX_ROUNDS = 4;
    m_destroyQueue.clear();
    int round = 0;
    for (bool destroyedAny = true; destroyedAny && round < MAX_ROUNDS; ++round)
    {
        destroyedAny = false;
        for (size_t i = m_objects.size(); i-- > 0;)
        {
            // A handler can shrink the list, for example through a scene load outside a frame,
            // which compacts it.
            if (i >= m_objects.size())
            {
                continue;
            }
            GameObject* object = m_objects[i].get();
            // Only roots are picked, as DestroyNow takes the children along.
            if (object && !object->GetTransform().Parent())
            {
                DestroyNow(*object);
                destroyedAny = true;
            }
        }
        // Whatever handlers queued is either gone already or will be met in the next round's walk
        // over m_objects.
        m_destroyQueue.clear();
    }
    if (round == MAX_ROUNDS &&
        std::any_of(m_objects.begin(), m_objects.end(), [](const auto& p) { return p != nullptr; }))
    {
        Log::Warning(
            "World: objects created while the world was destroyed are deleted without notifications");
    }
    // Deleted children first, so no transform is left pointing at a freed parent.
    while (!m_objects.empty())
    {
        // Taken out of the list before it is freed, so m_objects never holds an object whose
        // destructor is running.
        std::unique_ptr<GameObject> last = std::move(m_objects.back());
        m_objects.pop_back();
        if (last)
        {
            for (Transform* child : last->GetTransform().Children())
            {
                child->m_parent = nullptr;
            }
            if (Transform* parent = last->GetTransform().Parent())
            {
                std::erase(parent->m_children, &last->GetTransform());
            }
        }
    }
    m_objectsDirty = false;
    m_routines.clear();
}

World& World::Current()
{
    // Requires a current world; callers that may run without one check HasCurrent first.
    return *s_current;
}
bool World::HasCurrent()
{
    return s_current != nullptr;
}
void World::MakeCurrent()
{
    s_current = this;
}

// --- objects --------------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name)
{
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    // The scene handle is stamped at creation, so objects made by a scene builder belong to the
    // scene that PerformSceneLoad has just made active.
    raw->m_scene = m_activeScene.handle;
    m_objects.push_back(std::move(object));
    return raw;
}

// Marks the whole subtree at once, so searches and updates skip it although its memory stays until
// the queue is flushed.
void World::MarkDestroying(GameObject& object)
{
    object.m_destroying = true;
    for (auto& c : object.m_components)
    {
        c->m_destroying = true;
    }
    for (Transform* child : object.GetTransform().Children())
    {
        MarkDestroying(child->GetGameObject());
    }
}

void World::Destroy(Object* object)
{
    // Children of a queued object carry the mark too, so destroying one of them afterwards adds no
    // second entry.
    if (!object || object->IsDestroying())
    {
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object))
    {
        MarkDestroying(*go);
    }
    else
    {
        object->m_destroying = true;
    }
    // The id is queued instead of the pointer because the object may be freed by another route
    // before the flush.
    m_destroyQueue.push_back(object->Id());
}

void World::DestroyImmediate(Object* object)
{
    if (!object)
    {
        return;
    }
    // Unlike Destroy, this does not stop at an object already marked, so something queued earlier
    // can still be destroyed now; its queued id is then skipped when it no longer resolves.
    if (auto* go = dynamic_cast<GameObject*>(object))
    {
        MarkDestroying(*go);
        DestroyNow(*go);
    }
    else if (auto* c = dynamic_cast<Component*>(object))
    {
        c->m_destroying = true;
        DestroyNow(*c);
    }
}

void World::DontDestroyOnLoad(GameObject& object)
{
    // The mark goes on the root because PerformSceneLoad looks only at roots when it chooses what
    // to destroy.
    object.GetTransform().Root()->GetGameObject().m_scene = DONT_DESTROY_ON_LOAD_SCENE;
}

void World::DestroyNow(Component& component)
{
    // OnDisable is sent only to a component that got OnEnable, and OnDestroy only to one that was
    // awoken, so the callbacks stay paired.
    if (component.m_enableNotified)
    {
        component.m_enableNotified = false;
        component.OnDisable();
    }
    if (component.m_awoken)
    {
        component.OnDestroy();
    }
    // Must come before the erase below, which frees the component whose id is needed here.
    StopRoutinesOf(component);
    auto& list = component.m_gameObject->m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != list.end())
    {
        list.erase(it);
    }
}

void World::DestroyNow(GameObject& object)
{
    // Order matters: this object's components are disabled first, then the children are destroyed
    // completely, then OnDestroy runs here. A parent's OnDestroy therefore finds its children gone
    // while its own components still exist. The index is checked against the current size because
    // a callback may add components.
    for (size_t i = 0; i < object.m_components.size(); ++i)
    {
        Component& c = *object.m_components[i];
        if (c.m_enableNotified)
        {
            c.m_enableNotified = false;
            c.OnDisable();
        }
    }
    // Each nested call removes the child from this list, which is what ends the loop.
    while (!object.GetTransform().Children().empty())
    {
        DestroyNow(object.GetTransform().Children().back()->GetGameObject());
    }
    for (size_t i = 0; i < object.m_components.size(); ++i)
    {
        Component& c = *object.m_components[i];
        if (c.m_awoken)
        {
            c.OnDestroy();
        }
        StopRoutinesOf(c);
    }
    // Unlinked before the memory goes, so the parent keeps no pointer to a freed transform.
    if (Transform* parent = object.GetTransform().Parent())
    {
        std::erase(parent->m_children, &object.GetTransform());
        object.GetTransform().m_parent = nullptr;
    }
    for (auto& slot : m_objects)
    {
        if (slot.get() == &object)
        {
            // The slot is emptied but not erased, so the positions that running loops rely on do
            // not shift; CompactObjects removes it later.
            slot.reset();
            m_objectsDirty = true;
            break;
        }
    }
}

void World::FlushDestroyed()
{
    std::vector<ObjectId> batch;
    // Swapping leaves the member queue empty, so anything a handler destroys lands in a fresh
    // batch and is handled by the next pass. The loop ends when a pass queues nothing more.
    while (!m_destroyQueue.empty())
    {
        batch.swap(m_destroyQueue);
        for (ObjectId id : batch)
        {
            Object* object = Object::Resolve(id);
            // Happens when an earlier entry took this one along, such as a component queued first
            // and its object destroyed in between.
            if (!object)
            {
                continue;
            }
            if (auto* go = dynamic_cast<GameObject*>(object))
            {
                DestroyNow(*go);
            }
            else if (auto* c = dynamic_cast<Component*>(object))
            {
                DestroyNow(*c);
            }
        }
        batch.clear();
    }
}

void World::CompactObjects()
{
    if (m_objectsDirty)
    {
        std::erase_if(m_objects, [](const auto& p) { return !p; });
        m_objectsDirty = false;
    }
}

GameObject* World::Find(std::string_view name) const
{
    for (const auto& obj : m_objects)
    {
        if (obj && !obj->IsDestroying() && obj->ActiveInHierarchy() && obj->Name() == name)
        {
            return obj.get();
        }
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const
{
    for (const auto& obj : m_objects)
    {
        if (obj && !obj->IsDestroying() && obj->ActiveInHierarchy() && obj->CompareTag(tag))
        {
            return obj.get();
        }
    }
    return nullptr;
}

// --- lifecycle ------------------------------------------------------------------------------

void World::ComponentAdded(Component& component)
{
    // A component on an inactive object gets no Awake here; it has to wait until ActivateComponent
    // is called for it.
    if (!component.m_gameObject->ActiveInHierarchy())
    {
        return;
    }
    if (m_loadBatchDepth > 0)
    {
        // Held as a Ref so that a component destroyed before the batch closes is noticed and
        // passed over.
        m_pendingAwake.emplace_back(&component);
        return;
    }
    ActivateComponent(component);
}

void World::EndLoadBatch()
{
    // Only the outermost close goes on: with two batches open, the first call brings the depth to
    // 1 and returns.
    if (--m_loadBatchDepth > 0)
    {
        return;
    }
    // An unmatched close would leave the depth at -1, and the next batch would then not hold
    // components back.
    m_loadBatchDepth = 0;
    // Awake may add components (they are appended and handled by this same loop).
    for (size_t i = 0; i < m_pendingAwake.size(); ++i)
    {
        // Activity is checked again because an earlier Awake may have deactivated the object.
        if (Component* c = m_pendingAwake[i].Get(); c && c->m_gameObject->ActiveInHierarchy())
        {
            ActivateComponent(*c);
        }
    }
    m_pendingAwake.clear();
}

// Can be called repeatedly: Awake runs once, and OnEnable runs only if the last notification was
// not already an enable.
void World::ActivateComponent(Component& component)
{
    if (component.IsDestroying())
    {
        return;
    }
    if (!component.m_awoken)
    {
        component.m_awoken = true;
        component.Awake();
    }
    // Checked after Awake, which may have disabled or destroyed the component or deactivated its
    // object.
    if (component.m_enabled && !component.m_enableNotified && !component.IsDestroying() &&
        component.m_gameObject->ActiveInHierarchy())
    {
        component.m_enableNotified = true;
        component.OnEnable();
        // A component enabled, disabled and enabled again before its first Start is queued twice;
        // RunPendingStarts skips the second entry because m_started is set by then.
        if (!component.m_started)
        {
            QueueStart(component);
        }
    }
}

void World::DeactivateComponent(Component& component)
{
    if (component.m_enableNotified)
    {
        component.m_enableNotified = false;
        component.OnDisable();
    }
    // Outside the check above, so routines stop even when OnDisable had already been sent.
    StopRoutinesOf(component);
}

void World::QueueStart(Component& component)
{
    m_pendingStart.emplace_back(&component);
}

void World::RunPendingStarts()
{
    // Start may create components that need their own Start before this frame's updates.
    for (size_t i = 0; i < m_pendingStart.size(); ++i)
    {
        Component* c = m_pendingStart[i].Get();
        // A component disabled before its turn is dropped from the queue, and ActivateComponent
        // queues it again when it is next enabled.
        if (c && !c->m_started && c->m_enableNotified && !c->IsDestroying())
        {
            c->m_started = true;
            c->Start();
        }
    }
    m_pendingStart.clear();
}

// The object count is fixed at the start, so objects created by a callback wait for the next pass.
// Indexing is needed because creating one may reallocate m_objects, while the GameObject itself
// stays where it is.
template <typename Fn> void World::ForEachActiveComponent(Fn&& fn)
{
    const size_t objectCount = m_objects.size();
    for (size_t i = 0; i < objectCount; ++i)
    {
        GameObject* obj = m_objects[i].get();
        if (!obj || obj->IsDestroying() || !obj->ActiveInHierarchy())
        {
            continue;
        }
        const size_t count = obj->m_components.size();
        // The first bound leaves out components added during the pass, the second protects against
        // ones removed.
        for (size_t j = 0; j < count && j < obj->m_components.size(); ++j)
        {
            Component& c = *obj->m_components[j];
            // Without m_started, a component enabled during this pass would be updated before its
            // Start.
            if (c.m_enableNotified && c.m_started && !c.IsDestroying())
            {
                fn(c);
            }
            // A callback may have deactivated its own object, and then the remaining components
            // must not be called.
            if (!obj->ActiveInHierarchy())
            {
                break;
            }
        }
    }
}

// --- scenes ---------------------------------------------------------------------------------

void World::LoadScene(std::string_view name)
{
    for (size_t i = 0; i < m_sceneList.size(); ++i)
    {
        if (m_sceneList[i] == name)
        {
            LoadScene(static_cast<int>(i));
            return;
        }
    }
    Log::Error(Concat("LoadScene: no scene named '", name, "' in the scene list"));
}

void World::LoadScene(int buildIndex)
{
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m_sceneList.size()))
    {
        Log::Error(Concat("LoadScene: build index ", buildIndex, " is outside the scene list (",
                          m_sceneList.size(), " scenes)"));
        return;
    }
    // Overwrites an earlier request, so the last one wins. Handle 0 is a placeholder until
    // PerformSceneLoad assigns a real one.
    m_pendingLoad = Scene{0, m_sceneList[static_cast<size_t>(buildIndex)], buildIndex};
    // Inside a frame the load has to wait, since it would free objects whose callbacks are still
    // on the stack.
    if (!m_inFrame)
    {
        PerformSceneLoad();
    }
}

void World::PerformSceneLoad()
{
    Scene scene = *m_pendingLoad;
    m_pendingLoad.reset();
    // Systems and listeners are told while the old objects are still alive.
    for (WorldSystem* system : m_systems)
    {
        system->SceneUnloading(*this);
    }
    m_sceneUnloading.Raise(m_activeScene);
    for (auto& obj : m_objects)
    {
        if (obj && !obj->GetTransform().Parent() && obj->m_scene != DONT_DESTROY_ON_LOAD_SCENE)
        {
            // Only queues and marks, so m_objects does not change during this loop; the callbacks
            // run in FlushDestroyed.
            Destroy(obj.get());
        }
    }
    FlushDestroyed();
    CompactObjects();
    scene.handle = m_nextSceneHandle++;
    // Must be set before the builder runs, as CreateObject copies this handle into each new
    // object.
    m_activeScene = scene;
    // Keeps Awake back until the builder has finished, so components can find one another whatever
    // their creation order.
    BeginLoadBatch();
    if (m_sceneBuilder)
    {
        m_sceneBuilder(*this, scene);
    }
    EndLoadBatch();
    m_sceneLoaded.Raise(m_activeScene);
}

// --- frame loop -----------------------------------------------------------------------------

void World::AddSystem(WorldSystem* system)
{
    // Null and repeated systems are ignored. The order of registration is the order in which Step
    // calls them in each phase.
    if (system && std::find(m_systems.begin(), m_systems.end(), system) == m_systems.end())
    {
        m_systems.push_back(system);
    }
}

void World::RemoveSystem(WorldSystem* system)
{
    std::erase(m_systems, system);
}

void World::Step(float unscaledDeltaTime)
{
    // The negated comparison also catches NaN, which would otherwise spread into every clock
    // value.
    if (!(unscaledDeltaTime > 0.0f) || !std::isfinite(unscaledDeltaTime))
    {
        unscaledDeltaTime = 0.0f;
    }
    World* previous = s_current;
    s_current = this;
    m_inFrame = true;
    FrameClock& clock = m_clock;
    ++clock.frameCount;
    clock.unscaledDeltaTime = unscaledDeltaTime;
    // With a time scale of 0 the scaled time stands still and adds no fixed steps, while Update
    // and waits in real seconds carry on.
    clock.deltaTime = unscaledDeltaTime * clock.timeScale;
    clock.time += clock.deltaTime;
    clock.unscaledTime += unscaledDeltaTime;
    clock.fixedAccumulator += clock.deltaTime;
    for (WorldSystem* system : m_systems)
    {
        system->BeginFrame(*this);
    }

    // Fixed steps from accumulated scaled time; a small tolerance keeps 1/60 s frames at one step.
    const float fixedDt = clock.fixedDeltaTime;
    int steps = 0;
    while (clock.fixedAccumulator + 1e-6f >= fixedDt && steps < clock.maxFixedStepsPerFrame)
    {
        clock.inFixedStep = true;
        // Runs before every fixed step, so components created in one step can take part in the
        // next.
        RunPendingStarts();
        ForEachActiveComponent([](Component& c) { c.FixedUpdate(); });
        for (WorldSystem* system : m_systems)
        {
            system->FixedStep(*this, fixedDt);
        }
        clock.inFixedStep = false;
        clock.fixedAccumulator -= fixedDt;
        clock.fixedTime += fixedDt;
        ++clock.fixedStepCount;
        ++steps;
    }
    if (clock.fixedAccumulator >= fixedDt)
    {
        // Too far behind: drop the backlog rather than spiral.
        clock.fixedAccumulator = std::fmod(clock.fixedAccumulator, fixedDt);
    }
    // The tolerance in the loop can let a step run slightly early and leave a tiny negative
    // remainder.
    clock.fixedAccumulator = std::max(0.0f, clock.fixedAccumulator);
    // The share of the next fixed step already elapsed: 0.01 s left over from a 0.02 s step gives
    // 0.5.
    clock.interpolation = fixedDt > 0.0f ? std::min(clock.fixedAccumulator / fixedDt, 1.0f) : 0.0f;

    RunPendingStarts();
    ForEachActiveComponent([](Component& c) { c.Update(); });
    // Placed between the two passes, so LateUpdate sees what both Update and the routines changed.
    TickRoutines();
    ForEachActiveComponent([](Component& c) { c.LateUpdate(); });
    for (WorldSystem* system : m_systems)
    {
        system->LateFrame(*this);
    }
    for (WorldSystem* system : m_systems)
    {
        system->Ui(*this);
    }
    for (WorldSystem* system : m_systems)
    {
        system->Render(*this);
    }

    // Objects destroyed this frame are gone before the systems' EndOfFrame; the second flush below
    // picks up what that phase or a scene load queued.
    FlushDestroyed();
    for (WorldSystem* system : m_systems)
    {
        system->EndOfFrame(*this);
    }
    // Cleared before the load, so a LoadScene call made from the load's own callbacks is carried
    // out at once.
    m_inFrame = false;
    if (m_pendingLoad)
    {
        PerformSceneLoad();
    }
    FlushDestroyed();
    CompactObjects();
    // If no world was current before, this one stays current.
    if (previous)
    {
        s_current = previous;
    }
}

void World::SendApplicationPause(bool paused)
{
    ForEachActiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::SendApplicationFocus(bool focused)
{
    ForEachActiveComponent([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void World::SendApplicationQuit()
{
    m_quitting = true;
    ForEachActiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

// --- routines -------------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component& owner, Routine routine)
{
    if (!routine.Valid())
    {
        return {};
    }
    // Incremented before use, so ids start at 1 and 0 can mean that no routine is running.
    const uint64_t id = ++m_nextRoutineId;
    m_routines.push_back({id, owner.Id(), std::move(routine)});
    // The routine runs up to its first suspension before StartRoutine returns, so it may already
    // be done when the caller gets the handle.
    ResumeRoutine(m_routines.back());
    return {id};
}

void World::ResumeRoutine(RoutineEntry& entry)
{
    const uint64_t id = entry.id;
    // Saved because a running routine can start another one, which nests this call.
    const uint64_t outer = m_runningRoutine;
    m_runningRoutine = id;
    Routine::Handle leaf = entry.routine.GetHandle();
    // A routine waiting on a child routine is continued through the innermost child, the one
    // actually suspended.
    while (leaf.promise().child)
    {
        leaf = leaf.promise().child;
    }
    leaf.promise().waitKind = Routine::WaitKind::None;
    leaf.resume();
    m_runningRoutine = outer;
    // The entry may have moved while the routine ran (routines started from inside it).
    for (auto& e : m_routines)
    {
        if (e.id == id && (e.stopped || e.routine.Done()))
        {
            e.stopped = true;
        }
    }
}

bool World::RoutineReady(Routine::promise_type& leaf) const
{
    // A wait never ends in the frame it began, even with zero seconds or a predicate that is
    // already true.
    if (m_clock.frameCount <= leaf.suspendedFrame && leaf.waitKind != Routine::WaitKind::None)
    {
        return false;
    }
    switch (leaf.waitKind)
    {
    case Routine::WaitKind::None:
    case Routine::WaitKind::NextFrame:
        return true;
    case Routine::WaitKind::ScaledSeconds:
        // Counts down once per tick: a wait of 1 s begun in frame 10 with steps of 0.25 s ends in
        // frame 14.
        leaf.remaining -= m_clock.deltaTime;
        return leaf.remaining <= 0.0f;
    case Routine::WaitKind::RealSeconds:
        leaf.remaining -= m_clock.unscaledDeltaTime;
        return leaf.remaining <= 0.0f;
    case Routine::WaitKind::Until:
        return !leaf.predicate || leaf.predicate();
    }
    return true;
}

void World::TickRoutines()
{
    const size_t count = m_routines.size();
    // The count is taken first, so routines started during the tick, which have already run their
    // first part, are not visited until the next one.
    for (size_t i = 0; i < count && i < m_routines.size(); ++i)
    {
        RoutineEntry& entry = m_routines[i];
        if (entry.stopped)
        {
            continue;
        }
        auto* owner = static_cast<Component*>(Object::Resolve(entry.owner));
        if (!owner || owner->IsDestroying() || !owner->GetGameObject().ActiveInHierarchy())
        {
            // Stopped for good, not paused: reactivating the object does not bring the routine
            // back.
            entry.stopped = true;
            continue;
        }
        Routine::Handle leaf = entry.routine.GetHandle();
        while (leaf.promise().child)
        {
            leaf = leaf.promise().child;
        }
        if (RoutineReady(leaf.promise()))
        {
            ResumeRoutine(m_routines[i]);
        }
    }
    std::erase_if(m_routines,
                  [this](const RoutineEntry& e) { return e.stopped && e.id != m_runningRoutine; });
}

void World::StopRoutine(RoutineHandle handle)
{
    for (auto& e : m_routines)
    {
        if (e.id == handle.id)
        {
            e.stopped = true;
        }
    }
    // Erasing destroys the coroutine, which must not happen to one that is executing. While any
    // routine runs, entries are only marked, and TickRoutines removes them at its end.
    if (m_runningRoutine == 0)
    {
        std::erase_if(m_routines, [](const RoutineEntry& e) { return e.stopped; });
    }
}

// Reached from deactivation and destruction, possibly from inside one of the owner's own routines,
// so it follows the same rule of marking first and erasing only when none runs.
void World::StopRoutinesOf(const Component& owner)
{
    bool any = false;
    for (auto& e : m_routines)
    {
        if (e.owner == owner.Id())
        {
            e.stopped = true;
            any = true;
        }
    }
    if (any && m_runningRoutine == 0)
    {
        std::erase_if(m_routines, [](const RoutineEntry& e) { return e.stopped; });
    }
}

int World::RunningRoutineCount() const
{
    int n = 0;
    for (const auto& e : m_routines)
    {
        // Stopped entries may still be in the list awaiting removal, so the list's size would
        // count too many.
        n += e.stopped ? 0 : 1;
    }
    return n;
}

} // namespace tw
