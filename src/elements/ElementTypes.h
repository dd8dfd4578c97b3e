#pragma once

namespace tw
{

// Registers the element components (every InteractiveElement kind, their companions and the
// clickable and colour helpers) and the enumerations their fields use, so scenes and templates
// can name them. Idempotent; call once at start-up.
void RegisterElementTypes();

} // namespace tw
