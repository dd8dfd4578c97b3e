#pragma once

namespace tw
{

// Registers the game's UI components with the type registry, so the UI template and scenes can
// author them. Safe to call more than once.
void RegisterUIFrameworkTypes();

} // namespace tw
