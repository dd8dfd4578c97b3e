#pragma once

namespace tw
{

// Registers the content model's data assets (LevelAreaData, LevelData, SceneData), the names of
// its enumerations, and its components (GameData, ContinueController) with the type registry, so
// content files can name them. Call once at start-up, before the first area is loaded. Idempotent.
void RegisterDataTypes();

} // namespace tw
