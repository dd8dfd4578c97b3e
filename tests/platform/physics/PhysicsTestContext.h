/*
 * Gives physics tests a world of their own, builders for simple bodies and a listener that checks
 * contact events as they arrive. The builders fill descriptors and hand back ids, which tests then
 * use to push bodies and read them between steps. The listener registers with a world, compares
 * each event with the one before it and with its own list of touching pairs, then stores it for
 * later queries. A broken event rule therefore fails the test at the event that breaks it.
 */
#pragma once

#include "platform/physics/PhysicsWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw::test
{

constexpr float FIXED_DT = 1.0f / 60.0f;

// A small world with helpers to build a scene and step it.
class PhysicsTestContext
{
public:
    PhysicsWorld world;

    // A static box whose top face is at y = top.
    ColliderId CreateFloor(float top = 0.0f, const PhysicsMaterial& material = {}, float halfSize = 50.0f)
    {
        // The box is 1 m thick, so its centre goes half a metre below the top: top = 0 gives a
        // slab from y = -1 to 0. The empty body id attaches it to no body, which makes it static.
        ColliderDesc desc;
        desc.shape = ColliderShape::Box;
        desc.size = {2 * halfSize, 1.0f, 2 * halfSize};
        desc.localPose.position = {0, top - 0.5f, 0};
        return world.CreateCollider({}, desc, material);
    }

    // Body and collider ids of one object. CreateBox returns it too, so it does not imply a
    // sphere.
    struct Ball
    {
        BodyId body;
        ColliderId collider;
    };

    Ball CreateSphere(const Vector3& position, float radius = 0.5f, float mass = 1.0f,
                      const PhysicsMaterial& material = {}, int layer = 0)
    {
        BodyDesc body;
        body.pose.position = position;
        body.mass = mass;
        // Angular drag is switched off so that spin is not damped. CreateBox keeps the default, so
        // the two differ in more than shape.
        body.angularDrag = 0.0f;
        Ball ball;
        ball.body = world.CreateBody(body);
        ColliderDesc desc;
        desc.radius = radius;
        desc.layer = layer;
        ball.collider = world.CreateCollider(ball.body, desc, material);
        return ball;
    }

    // The size is in full edge lengths: a unit box placed at y = 0.5 just touches a floor at 0.
    Ball CreateBox(const Vector3& position, const Vector3& size, float mass = 1.0f,
                   const PhysicsMaterial& material = {})
    {
        BodyDesc body;
        body.pose.position = position;
        body.mass = mass;
        Ball box;
        box.body = world.CreateBody(body);
        ColliderDesc desc;
        desc.shape = ColliderShape::Box;
        desc.size = size;
        box.collider = world.CreateCollider(box.body, desc, material);
        return box;
    }

    ColliderId CreateTriggerBox(const Vector3& position, const Vector3& size, int layer = 0)
    {
        ColliderDesc desc;
        desc.shape = ColliderShape::Box;
        desc.size = size;
        desc.isTrigger = true;
        desc.layer = layer;
        // There is no body to carry the position, so it goes into the collider's local pose.
        desc.localPose.position = position;
        return world.CreateCollider({}, desc);
    }

    void Simulate(float seconds)
    {
        // Adding 0.5 rounds to the nearest step. A quotient that lands just under 6 for 0.1 s
        // would otherwise be cut to 5; times below half a step run no steps.
        const int steps = static_cast<int>(seconds / FIXED_DT + 0.5f);
        for (int i = 0; i < steps; ++i)
        {
            world.Step(FIXED_DT);
        }
    }
};

// Records contact events and checks the listener contract as it goes: pairs within one step
// arrive in ascending order, at most one event per pair and step, a stay or exit only after an
// enter, and no enter while the pair is already touching.
class RecordingListener : public PhysicsContactListener
{
public:
    struct Event
    {
        uint64_t step;
        ContactEventType type;
        ColliderId a;
        ColliderId b;
        int points;
        // The direction of the summed point normals, so contacts facing different ways merge into
        // one.
        Vector3 normal;
        float impulse;
    };

    // Registers itself on construction and unregisters in the destructor, so the world must
    // outlive the listener. The destructor clears whatever listener is set at that time, so two
    // should not overlap on one world.
    explicit RecordingListener(PhysicsWorld& world) : m_world(world) { world.SetContactListener(this); }
    ~RecordingListener() override { m_world.SetContactListener(nullptr); }

    void OnContact(ContactEventType type, const ContactPair& pair) override
    {
        const uint64_t step = m_world.StepCount();
        EXPECT_TRUE(pair.colliderA < pair.colliderB) << "pairs are ordered A < B";
        if (!events.empty() && events.back().step == step)
        {
            const Event& last = events.back();
            // Ordered by A, then by B: after (1, 5) both (1, 7) and (2, 3) pass, while (1, 4)
            // fails. An equal pair passes here and is judged by the next check.
            EXPECT_TRUE(last.a < pair.colliderA || (last.a == pair.colliderA && !(pair.colliderB < last.b)))
                << "pairs arrive in ascending order within a step";
            const bool stayAfterEnter =
                last.type == ContactEventType::TriggerEnter && type == ContactEventType::TriggerStay;
            // Trigger and collision events of the same pair are told apart, so only a repeat of
            // the same kind counts as a second event.
            EXPECT_FALSE(last.a == pair.colliderA && last.b == pair.colliderB &&
                         IsTriggerType(last.type) == IsTriggerType(type) && !stayAfterEnter)
                << "one event per pair and step, but for a trigger's stay right after its enter";
        }
        // Has to be read before SetTouching below, as the rule is about the state before this
        // event.
        const bool touching = Touching(pair.colliderA, pair.colliderB, IsTriggerType(type));
        const bool enter = type == ContactEventType::TriggerEnter || type == ContactEventType::CollisionEnter;
        const bool exit = type == ContactEventType::TriggerExit || type == ContactEventType::CollisionExit;
        EXPECT_EQ(touching, !enter) << "enter only when not touching, stay and exit only when touching";
        // An exit removes the pair, while an enter or a stay leaves it recorded as touching.
        SetTouching(pair.colliderA, pair.colliderB, IsTriggerType(type), !exit);
        Vector3 normal;
        for (const ContactPoint& p : pair.points)
        {
            normal += p.normal;
        }
        events.push_back({step, type, pair.colliderA, pair.colliderB, static_cast<int>(pair.points.size()),
                          normal.Normalized(), pair.impulse.Magnitude()});
        // Runs after the event is stored, so a callback already finds it at the end of the list.
        if (onEvent)
        {
            onEvent(type, pair);
        }
    }

    int Count(ContactEventType type) const
    {
        int n = 0;
        for (const Event& e : events)
        {
            n += e.type == type ? 1 : 0;
        }
        return n;
    }

    std::vector<Event> events;
    std::function<void(ContactEventType, const ContactPair&)> onEvent;

private:
    // Relies on the enum listing the trigger types first, with TriggerExit as the last of them. A
    // new type must be placed on the right side of it.
    static bool IsTriggerType(ContactEventType t) { return t <= ContactEventType::TriggerExit; }
    struct Touch
    {
        ColliderId a;
        ColliderId b;
        bool trigger;
    };
    bool Touching(ColliderId a, ColliderId b, bool trigger) const
    {
        for (const Touch& t : m_touching)
        {
            if (t.a == a && t.b == b && t.trigger == trigger)
            {
                return true;
            }
        }
        return false;
    }
    void SetTouching(ColliderId a, ColliderId b, bool trigger, bool on)
    {
        // Any old entry goes first, so a pair that stays for many steps is held once and not once
        // per event.
        std::erase_if(m_touching,
                      [&](const Touch& t) { return t.a == a && t.b == b && t.trigger == trigger; });
        if (on)
        {
            m_touching.push_back({a, b, trigger});
        }
    }

    PhysicsWorld& m_world;
    std::vector<Touch> m_touching;
};

} // namespace tw::test
