#pragma once

#include "platform/core/WorldSystem.h"

#include <memory>

namespace tw
{

class AudioService;

// Owns the game's audio service and advances it once per frame on real time (delays and fades
// keep going while the game stands still). Game code reaches the service through Current(),
// which is a silent, recording service when no system was installed (tests, tools).
class AudioSystem : public WorldSystem
{
public:
    explicit AudioSystem(std::unique_ptr<AudioService> service);
    ~AudioSystem() override;

    static AudioService& Current();
    AudioService& Service() { return *m_service; }
    void LateFrame(World& world) override;

private:
    std::unique_ptr<AudioService> m_service;
};

} // namespace tw
