#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

class Graphic;

// The pointer that invites the player to a level still to be played: a ring that grows out of
// the level button and fades, over and over. One animation state of m_length seconds, played at
// a speed (1 by default); the normalised time counts the cycles played (its fractional part is the
// place within the current one). Runs on game time while its object is active.
class LevelButtonCursor : public Component
{
public:
    static constexpr float GROWTH = 0.45f; // the ring's scale grows from 1 to 1 + GROWTH in a cycle

    static void Describe(TypeDescriptor<LevelButtonCursor>& d);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    float Length() const { return m_length; }
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    float NormalizedTime() const { return m_normalizedTime; }
    // Advances the animation by `seconds` at the current speed.
    void Advance(float seconds);

private:
    void Apply();

    Ref<Graphic> m_ring; // authored; the graphic on this object when unset
    float m_length = 1.2f;
    float m_speed = 1.0f;
    float m_normalizedTime = 0.0f;
};

} // namespace tw
