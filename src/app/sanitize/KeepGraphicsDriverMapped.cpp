// Built into the sanitize build's binary only (src/app/CMakeLists.txt).
//
// At shutdown the GL loader unloads Mesa's driver library, and with it the driver's own globals,
// which are the only references to a few of its allocations (240 bytes on Mesa 22). LeakSanitizer
// then finds those blocks unreferenced and reports them from an "<unknown module>" (the library is
// gone, so neither its name nor a suppression can match them), and the run exits 1. Here the
// driver library alone is kept mapped until the process ends: its allocations stay reachable from
// its globals, so nothing of the driver's is reported, while a leak of ours, or of any other
// library, still is.
#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace
{
// Mesa's drivers: dri/<name>_dri.so up to Mesa 24, libgallium-<version>.so from then on.
bool IsMesaDriver(void* handle)
{
    link_map* map = nullptr;
    if (handle == nullptr || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr ||
        map->l_name == nullptr)
    {
        return false;
    }
    const char* slash = std::strrchr(map->l_name, '/');
    const char* name = slash != nullptr ? slash + 1 : map->l_name;
    const size_t length = std::strlen(name);
    constexpr const char* DRI_SUFFIX = "_dri.so";
    const size_t suffixLength = std::strlen(DRI_SUFFIX);
    return std::strncmp(name, "libgallium", 10) == 0 ||
           (length > suffixLength && std::strcmp(name + length - suffixLength, DRI_SUFFIX) == 0);
}
} // namespace

// Stands in for the C library's dlclose for every library of the process (the executable's
// definition comes first in the lookup); everything but Mesa's driver is passed on.
extern "C" int dlclose(void* handle)
{
    using Close = int (*)(void*);
    static const auto next = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "dlclose"));
    if (IsMesaDriver(handle))
    {
        return 0;
    }
    return next != nullptr ? next(handle) : -1;
}
