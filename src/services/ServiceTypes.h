#pragma once

namespace tw
{

// Registers the platform-service components (deep links, consent, broadcasting, recording) with
// the type registry, so scene and template files can name them. Idempotent.
void RegisterServiceTypes();

} // namespace tw
