#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

class Transform;

// For trying placement without AR hardware: SimulateHit places m_content where this object
// stands in the real world (the session-space point that shows there), as a valid location, as a raycast hit
// on a real floor would (ARComponents' SetReferenceLocation). Does nothing (logged) outside AR mode or
// without content.
class SimulateARHit : public Component
{
public:
    void SetContent(Transform* content);
    void SimulateHit();

    static void Describe(TypeDescriptor<SimulateARHit>& d)
    {
        d.Field("m_content", &SimulateARHit::m_content);
        d.Field("m_snapTo", &SimulateARHit::m_snapTo);
    }

private:
    Ref<GameObject> m_content;
    Ref<GameObject> m_snapTo; // authored beside the content; placement never reads it
};

} // namespace tw
