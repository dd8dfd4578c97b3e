/*
 * Places the content as if a real surface had been hit where this object stands, using the same
 * SetReferenceLocation call as a real placement.
 */
#include "ar/SimulateARHit.h"

#include "ar/ARComponents.h"
#include "ar/ARSystemManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace tw
{

void SimulateARHit::SetContent(Transform* content)
{
    // Null clears the content, after which SimulateHit only logs a warning.
    m_content = content ? &content->GetGameObject() : nullptr;
}

void SimulateARHit::SimulateHit()
{
    const ARSystemManager* ar = ARSystemManager::Current();
    ARComponents* components = ar ? ar->Components() : nullptr;
    GameObject* content = m_content.Get();
    if (!components || !content)
    {
        Log::Warning(
            Concat("SimulateARHit on ", GetGameObject().Name(), ": no AR components or no content to place"));
        return;
    }
    // Where this object stands in the real world: the session-space point that shows there.
    const ARSessionOrigin* origin = components->SessionOrigin();
    const Vector3 position = GetTransform().Position();
    // The position is converted from world to session space; without a session origin it is passed
    // on unchanged.
    components->SetReferenceLocation(content->GetTransform(),
                                     origin ? origin->WorldToSession(position) : position, true);
}

} // namespace tw
