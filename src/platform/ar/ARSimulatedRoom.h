#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace tw
{

// The room the simulated AR session pretends to film, in session space (metres, +Y up, the floor
// at y = 0): a floor, a table, four walls and a window whose daylight lights it, and a person who
// walks across the room now and then. SimulatedARPlatform moves the person and the light;
// ARCameraBackground draws the room as the camera image.
class ARSimulatedRoom
{
public:
    static constexpr float HALF_WIDTH = 2.5f; // x
    static constexpr float HALF_DEPTH = 3.0f; // z
    static constexpr float HEIGHT = 2.6f;
    static constexpr Vector3 TABLE_CENTER{1.2f, 0.74f, 1.4f}; // the top's centre
    static constexpr Vector2 TABLE_HALF_SIZE{0.6f, 0.4f};
    static constexpr Vector3 WINDOW_CENTER{0.0f, 1.5f, HALF_DEPTH}; // in the far (+z) wall
    static constexpr Vector2 WINDOW_HALF_SIZE{0.9f, 0.6f};
    static constexpr float PERSON_HEIGHT = 1.75f;
    static constexpr float PERSON_RADIUS = 0.22f;
    // The person walks along this line of the room, between where the device starts and the spot
    // it first looks at, so they pass in front of a level placed there.
    static constexpr float PERSON_PATH_Z = -0.4f;

    // 1 in full daylight, lower while the window light is dimmed.
    float LightLevel() const { return m_lightLevel; }
    bool LightDimmed() const { return m_lightDimmed; }
    // Where the person stands (feet) and which way they face (unit, horizontal).
    const Vector3& PersonPosition() const { return m_personPosition; }
    const Vector3& PersonFacing() const { return m_personFacing; }

private:
    friend class SimulatedARPlatform;

    float m_lightLevel = 1.0f;
    bool m_lightDimmed = false;
    Vector3 m_personPosition{-HALF_WIDTH, 0.0f, PERSON_PATH_Z};
    Vector3 m_personFacing{1.0f, 0.0f, 0.0f};
};

} // namespace tw
