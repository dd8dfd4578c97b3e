// The settings file may be damaged on disk: opening any bytes as the store either reads it or
// moves it aside and starts fresh.
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tw::Log::SetLevel(tw::LogLevel::NumLevels);
    const auto dir =
        std::filesystem::temp_directory_path() / ("tw-fuzz-settings-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        std::ofstream(dir / "settings.db", std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    if (auto store = tw::SettingsStore::Open(dir / "settings.db"))
    {
        store->SetInt("probe", store->GetInt("probe", 0) + 1);
        store->Save();
    }
    std::filesystem::remove_all(dir);
    return 0;
}
