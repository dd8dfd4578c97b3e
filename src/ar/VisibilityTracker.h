#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Camera.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// On the level's SessionOriginSceneMarker: a box around the level (every renderer of the loaded
// scenes but balls and floors, computed once at creation; kept as bounds, not as a physics
// trigger, so the level's physics is the same in AR mode) and, every frame in AR mode with
// a valid placement, whether that box is in the AR camera's view and, when it is not, in which
// direction it lies (Angles: x horizontal, y vertical, degrees; up and to the left positive).
// Renderers of the AR camera's own layers (the camera image, people's occlusion) and debug outlines
// are no part of the level either.
//
// With the debug outlines on (m_debugShowBoundaries, looked at every frame), the box is worked out
// again and every renderer that made it gets a magenta DrawBounds, the tracker a green one around
// the box; switching them off removes every DrawBounds of the loaded scenes.
class VisibilityTracker : public Component
{
public:
    bool IsVisible() const { return m_isVisible; }
    const Vector2& Angles() const { return m_angles; }
    const Bounds& LevelBounds() const { return m_levelBounds; }

    void CalculateBoundaries();
    // The box around the level; adds the magenta outlines while the debug outlines are on.
    Bounds CreateBoundsContainingLevel();
    void UpdateDebugBoundaries();
    // While the debug outlines are on, gives `object` a DrawBounds in `colour` unless it has one.
    void AddDebugBoundaries(GameObject& object, const Color& colour);
    bool DebugShowBoundaries() const { return m_debugShowBoundaries; }
    void SetDebugShowBoundaries(bool on) { m_debugShowBoundaries = on; }

    void Awake() override;
    void Update() override;

    static void Describe(TypeDescriptor<VisibilityTracker>& d)
    {
        d.Field("m_debugShowBoundaries", &VisibilityTracker::m_debugShowBoundaries);
    }

private:
    bool m_debugShowBoundaries = false;
    bool m_previewDebugShowBoundaries = false;
    Ref<Camera> m_ARCamera;
    bool m_isVisible = true;
    Vector2 m_angles;
    Bounds m_levelBounds;
};

} // namespace tw
