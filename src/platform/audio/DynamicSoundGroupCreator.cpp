/*
 * Keeps two lists: the descriptions a level added and the names the service accepted. Registration
 * moves names from the first to the second, and removal works from the second alone, so groups
 * this object did not create are left in place. Descriptions survive removal, so the groups can be
 * registered again.
 */
#include "platform/audio/DynamicSoundGroupCreator.h"

#include "platform/audio/AudioService.h"

#include <algorithm>

namespace tw
{

DynamicSoundGroupCreator::DynamicSoundGroupCreator(AudioService& service, std::vector<std::string> buses)
    : m_service(service), m_buses(std::move(buses))
{
}

DynamicSoundGroupCreator::~DynamicSoundGroupCreator()
{
    RemoveGroups();
}

bool DynamicSoundGroupCreator::AddGroup(SoundGroupDesc desc)
{
    const bool known = std::any_of(m_groups.begin(), m_groups.end(),
                                   [&](const SoundGroupDesc& g) { return g.name == desc.name; });
    if (known)
    {
        return false;
    }
    m_groups.push_back(std::move(desc));
    return true;
}

int DynamicSoundGroupCreator::RegisterGroups()
{
    for (const std::string& bus : m_buses)
    {
        m_service.CreateBus(bus);
    }
    for (const SoundGroupDesc& desc : m_groups)
    {
        if (std::find(m_registered.begin(), m_registered.end(), desc.name) != m_registered.end())
        {
            continue;
        }
        // A refused group is not recorded, so the next RegisterGroups() tries it again.
        if (m_service.CreateGroup(desc))
        {
            m_registered.push_back(desc.name);
        }
    }
    return static_cast<int>(m_registered.size());
}

void DynamicSoundGroupCreator::RemoveGroups()
{
    for (const std::string& name : m_registered)
    {
        m_service.RemoveGroup(name);
    }
    m_registered.clear();
}

// The returned view points into m_buses and must not outlive this object.
std::string_view DynamicSoundGroupCreator::FindBus(std::string_view name) const
{
    for (const std::string& bus : m_buses)
    {
        if (bus == name)
        {
            return bus;
        }
    }
    return {};
}

} // namespace tw
