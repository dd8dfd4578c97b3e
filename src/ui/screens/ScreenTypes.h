#pragma once

namespace tw
{

// Registers the screens' behaviours with the type registry, so the UI templates can name them.
// Safe to call more than once.
void RegisterScreenTypes();

} // namespace tw
