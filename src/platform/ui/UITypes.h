#pragma once

namespace tw
{

// Registers the UI components and their enumerations with the type registry, so scene and
// template files can author them. Idempotent.
void RegisterUITypes();

} // namespace tw
