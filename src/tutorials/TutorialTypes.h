#pragma once

namespace tw
{

// Registers the tutorials' behaviours with the type registry, so the HUD's and the tutorial
// camera's templates can name them. Safe to call more than once.
void RegisterTutorialTypes();

} // namespace tw
