#pragma once

namespace tw
{

// Registers the AR mode's components and data assets, and the AR framework's scene components.
void RegisterARTypes();

} // namespace tw
