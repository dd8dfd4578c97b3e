/*
 * Builds a scale tween whose getter and setter each hold their own copy of the object's handle and
 * look it up on every call.
 */
#include "ui/LocalScaleTween.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenService.h"

namespace tw
{

Tween TweenLocalScale(const Ref<GameObject>& object, const Vector3& to, float seconds)
{
    return TweenService::Instance().To(
        [object]
        {
            const GameObject* o = object.Get();
            // Unit scale is only a placeholder start value once the object is gone.
            return o ? o->GetTransform().LocalScale() : Vector3(1.0f, 1.0f, 1.0f);
        },
        [object](const Vector3& scale)
        {
            if (GameObject* o = object.Get())
            {
                o->GetTransform().SetLocalScale(scale);
            }
        },
        to, seconds);
}

} // namespace tw
