#pragma once

namespace tw
{

// Registers the device-quality subsystem's component types and enumerations for scene and
// template files. Safe to call more than once.
void RegisterDeviceTypes();

} // namespace tw
