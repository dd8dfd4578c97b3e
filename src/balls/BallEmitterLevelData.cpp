/*
 * Hands one level entry's rate and start delay to the emitter it refers to, and describes the
 * entry's three fields for the type registry.
 */
#include "balls/BallEmitterLevelData.h"

#include "balls/BallEmitter.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

void BallEmitterLevelData::ApplyDataToEmitter() const
{
    // An entry with no emitter is logged and skipped, so the caller can carry on with the next
    // one.
    if (BallEmitter* emitter = m_emitter.Get())
    {
        emitter->Reset(m_emissionRate, m_emissionStartDelay);
        return;
    }
    Log::Error("BallEmitterLevelData: the level's emitter list has an entry without an emitter");
}

void BallEmitterLevelData::Describe(TypeDescriptor<BallEmitterLevelData>& d)
{
    d.Field("m_emitter", &BallEmitterLevelData::m_emitter);
    d.Field("m_emissionRate", &BallEmitterLevelData::m_emissionRate);
    d.Field("m_emissionStartDelay", &BallEmitterLevelData::m_emissionStartDelay);
}

} // namespace tw
