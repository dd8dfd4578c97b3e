#pragma once

#include "platform/core/Ref.h"

namespace tw
{

class BallEmitter;
template <typename T> class TypeDescriptor;

// One emitter's settings for one level: an entry of the level's emitter list, applied on every
// level reset.
struct BallEmitterLevelData
{
    Ref<BallEmitter> m_emitter;
    float m_emissionRate = 0.0f;
    float m_emissionStartDelay = 1.0f;

    BallEmitter* Emitter() const { return m_emitter.Get(); }
    // The emitter's Reset(rate, delay); logs an error when the entry names no emitter.
    void ApplyDataToEmitter() const;

    static void Describe(TypeDescriptor<BallEmitterLevelData>& d);
};

} // namespace tw
