#pragma once

namespace tw
{

class TypeRegistry;

// Registers the AR framework's scene components (ARSession, ARSessionOrigin, ARPlaneManager,
// ARRaycastManager, ARCameraManager, AROcclusionManager, ARCameraBackground) by their class names.
void RegisterARComponentTypes(TypeRegistry& registry);

} // namespace tw
