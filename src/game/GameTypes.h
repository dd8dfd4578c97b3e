#pragma once

namespace tw
{

// Registers every component and data-asset type of the engine and the game with the type
// registry, and the catalogue's layer names with the scene loader, so scene, template and data
// files can name them. Idempotent.
void RegisterGameTypes();

} // namespace tw
