#pragma once

#include "platform/ar/ARSessionOrigin.h"
#include "platform/ar/ARTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/scene/TypeRegistry.h"

#include <vector>

namespace tw
{

class ARSessionOrigin;

// Raycasts from a screen point through the AR camera against the detected trackables. Hits are
// in session space, nearest first. Needs the ARSessionOrigin on its object or a parent, or the
// one set; without one (or without its camera) nothing is ever hit.
class ARRaycastManager : public Component
{
public:
    ARSessionOrigin* SessionOrigin() const;
    void SetSessionOrigin(ARSessionOrigin* origin) { m_sessionOrigin = origin; }

    // `screenPoint` in pixels from the bottom-left. Clears and fills `hits` (reuse it: no
    // allocation once it has grown). True when anything was hit.
    bool Raycast(const Vector2& screenPoint, std::vector<ARRaycastHit>& hits, TrackableTypeMask mask) const;

    static void Describe(TypeDescriptor<ARRaycastManager>& d)
    {
        d.Field("m_sessionOrigin", &ARRaycastManager::m_sessionOrigin);
    }

private:
    Ref<ARSessionOrigin> m_sessionOrigin;
};

} // namespace tw
