// Scene and template files are outside input: any bytes must load or be refused with logged
// errors, never crash.
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"

#include <cstdint>

namespace
{
using namespace tw;

// Has one field of each kind the loader must convert: whole number, float, vector, colour, a list
// of object references and a reference to a component, so arbitrary JSON can reach every one of
// those conversions.
class Probe : public Component
{
public:
    int m_count = 0;
    float m_speed = 0;
    Vector3 m_offset;
    Color m_tint;
    std::vector<Ref<GameObject>> m_targets;
    Ref<Probe> m_partner;
    static void Describe(TypeDescriptor<Probe>& d)
    {
        d.Field("m_count", &Probe::m_count);
        d.Field("m_speed", &Probe::m_speed);
        d.Field("m_offset", &Probe::m_offset);
        d.Field("m_tint", &Probe::m_tint);
        d.Field("m_targets", &Probe::m_targets);
        d.Field("m_partner", &Probe::m_partner);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The fuzzer calls this function many times in one process; the static initialiser runs the
    // setup only on the first call.
    static const bool s_ready = []
    {
        Log::SetLevel(LogLevel::NumLevels); // quiet
        TypeRegistry::Instance().RegisterComponent<Probe>("Probe");
        return true;
    }();
    (void)s_ready;
    // With exceptions turned off, malformed JSON comes back as a discarded value, which is dropped
    // below.
    const auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded())
    {
        return 0;
    }
    // A new world for each input keeps objects of one run out of the next.
    World world;
    SceneLoader::BuildObjects(world, json, "fuzz.scene.json");
    world.Step(1.0f / 60.0f);
    return 0;
}
