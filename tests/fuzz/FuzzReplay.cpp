// Replay files come from players and tools: any bytes are parsed or refused with a message.
#include "game/Replay.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const auto replay =
        tw::Replay::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", error);
    if (replay)
    {
        std::string again;
        (void)tw::Replay::Parse(replay->ToJson(), "fuzz", again);
    }
    return 0;
}
