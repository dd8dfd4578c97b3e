#pragma once

#include "platform/audio/SoundGroupDesc.h"

#include <string>
#include <string_view>
#include <vector>

namespace tw
{

class AudioService;

// Holds one level's sound groups: the level adds a description per distinct group, registers
// them all with the service at once, and they are removed again when the creator is destroyed
// (with its level) or when RemoveGroups() is called. The creator also names the buses its groups
// route through ("LevelFx" by default), creating them under "SFX" on registration.
// The service must outlive the creator. Main thread only.
class DynamicSoundGroupCreator
{
public:
    explicit DynamicSoundGroupCreator(AudioService& service, std::vector<std::string> buses = {"LevelFx"});
    ~DynamicSoundGroupCreator();
    DynamicSoundGroupCreator(const DynamicSoundGroupCreator&) = delete;
    DynamicSoundGroupCreator& operator=(const DynamicSoundGroupCreator&) = delete;

    // Adds a description; a name already added is ignored (false).
    bool AddGroup(SoundGroupDesc desc);
    // Creates every added group in the service (groups already registered are left alone).
    // Returns how many are registered afterwards; failures are logged by the service.
    int RegisterGroups();
    // Removes this creator's groups from the service.
    void RemoveGroups();

    const std::vector<SoundGroupDesc>& Groups() const { return m_groups; }
    const std::vector<std::string>& Buses() const { return m_buses; }
    // The first of the creator's buses with exactly this name; empty when it has none.
    std::string_view FindBus(std::string_view name) const;

private:
    AudioService& m_service;
    std::vector<std::string> m_buses;
    std::vector<SoundGroupDesc> m_groups;
    std::vector<std::string> m_registered;
};

} // namespace tw
