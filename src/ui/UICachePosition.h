#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

namespace tw
{

template <typename T> class TypeDescriptor;
class CanvasScaler;

// Remembers where its rectangle's centre was in canvas space, for a later screen to fly
// something back to it (the level select's area list saves its start location; the level
// complete screen reads it).
class UICachePosition : public Component
{
public:
    // Stores the rectangle's current canvas-space centre, unless m_cached is set (nothing sets it
    // at run time, so every call stores afresh). Without a rectangle or a scaler it keeps the old
    // value.
    void SavePosition();
    const Vector2& CachedPosition() const { return m_cachedPosition; }

    static void Describe(TypeDescriptor<UICachePosition>& d);

private:
    Ref<CanvasScaler> m_canvasScaler; // authored
    Vector2 m_cachedPosition;
    bool m_cached = false;
};

} // namespace tw
