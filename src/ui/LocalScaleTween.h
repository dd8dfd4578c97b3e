#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

namespace tw
{

class GameObject;

// A tween of the object's local scale to `to` over `seconds`, safe against the object going
// first (the tween then drives nothing). Ease, loops, update type and target are the caller's.
Tween TweenLocalScale(const Ref<GameObject>& object, const Vector3& to, float seconds);

} // namespace tw
