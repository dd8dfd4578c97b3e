#pragma once

namespace tw
{

// Registers the field, portal and surface elements (magnet and blocker, portal with its entry and
// exit, gravity field, gravity-toggle portal, speed-up portal, friction pad) with the type registry.
// Called by RegisterElementTypes.
void RegisterFieldElementTypes();

} // namespace tw
