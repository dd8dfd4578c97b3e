// Deep links arrive from other applications: only ever split and stored, whatever they hold.
#include "services/DeepLinks.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> parts;
    tw::DeepLinks::SplitLink(std::string_view(reinterpret_cast<const char*>(data), size), "tumbleworks",
                             parts);
    return 0;
}
