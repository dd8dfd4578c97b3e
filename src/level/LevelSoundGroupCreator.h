#pragma once

#include "platform/core/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace tw
{

class DynamicSoundGroupCreator;

// The component of the dynamic sound-group creator template: it holds the audio package's
// DynamicSoundGroupCreator for one level, over the buses the template lists (m_buses, content;
// the level's template lists "LevelFx"). LevelAudio instantiates the template under its own
// object, so the creator and the groups it registered go when the level scene goes.
//
// Awake builds the creator on the game's audio service (AudioSystem::Current()), which must
// outlive it. OnDestroy (and destruction without it, when a whole world goes) removes the
// creator's groups from the service.
class LevelSoundGroupCreator : public Component
{
public:
    LevelSoundGroupCreator();
    ~LevelSoundGroupCreator() override;

    // Null before Awake and after OnDestroy.
    DynamicSoundGroupCreator* Creator() const { return m_creator.get(); }
    const std::vector<std::string>& Buses() const { return m_buses; }

    void Awake() override;
    void OnDestroy() override;

    static void Describe(TypeDescriptor<LevelSoundGroupCreator>& d)
    {
        d.Field("m_buses", &LevelSoundGroupCreator::m_buses);
    }

private:
    std::vector<std::string> m_buses;
    std::unique_ptr<DynamicSoundGroupCreator> m_creator;
};

} // namespace tw
