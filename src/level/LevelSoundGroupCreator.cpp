/*
 * Creates the sound group creator in Awake and drops it in OnDestroy.
 */
#include "level/LevelSoundGroupCreator.h"

#include "platform/audio/AudioSystem.h"
#include "platform/audio/DynamicSoundGroupCreator.h"

namespace tw
{

// Defined here because the unique_ptr member needs the complete type.
LevelSoundGroupCreator::LevelSoundGroupCreator() = default;

LevelSoundGroupCreator::~LevelSoundGroupCreator() = default;

void LevelSoundGroupCreator::Awake()
{
    m_creator = std::make_unique<DynamicSoundGroupCreator>(AudioSystem::Current(), m_buses);
}

void LevelSoundGroupCreator::OnDestroy()
{
    m_creator.reset();
}

} // namespace tw
