#pragma once

namespace tw
{

// Registers the input subsystem's component types for scene and template files. Safe to call more
// than once.
void RegisterInputTypes();

} // namespace tw
