#pragma once

#include "ar/VisibilityTracker.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/scene/TypeRegistry.h"

#include <array>

namespace tw
{

class VisibilityTracker;

// The HUD's four edge pulses, which in AR mode point the way back to a level that has left the
// camera view: left when the level lies beyond the left edge by more than ANGLE_THRESHOLD
// degrees, right, top and bottom likewise; none while the level is in view, and none at all
// outside AR mode, before the level has been placed, or without the scene's visibility tracker.
// A pulse is switched by enabling or disabling its effect component.
class UIHUDHelpers : public Component
{
public:
    static constexpr float ANGLE_THRESHOLD = 20.0f;

    enum Edge
    {
        LEFT,
        TOP,
        RIGHT,
        BOTTOM,
        NUM_EDGES
    };

    // What the scene's visibility tracker reports about the level.
    struct Visibility
    {
        bool tracked = false; // AR on, the level placed, and a tracker found
        bool visible = false;
        Vector2 angles; // x, y in degrees off the view's centre
    };

    // Which pulses are on for that report, indexed by Edge.
    static std::array<bool, NUM_EDGES> PulsesFor(const Visibility& visibility);

    bool PulseOn(Edge edge) const;

    void Update() override;

    static void Describe(TypeDescriptor<UIHUDHelpers>& d);

private:
    Visibility CurrentVisibility() const;
    void Apply(const std::array<bool, NUM_EDGES>& on);

    Ref<Component> m_left;
    Ref<Component> m_top;
    Ref<Component> m_right;
    Ref<Component> m_bottom;
    mutable Ref<VisibilityTracker> m_centerMarker; // the scene's, found on demand
};

} // namespace tw
