#pragma once

namespace tw
{

// Registers the level runtime's components (the level, its cameras, the end-of-level triggers and
// controller, the reset helpers and scripted rotations) and the AR system manager with the type
// registry. Once per process; later calls do nothing.
void RegisterLevelTypes();

} // namespace tw
