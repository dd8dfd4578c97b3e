#pragma once

#include "platform/core/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tw
{

// FXAA on the camera of the same object: while this component is enabled, the camera's image is
// smoothed along its edges after grading. The level cameras switch it by device quality.
class Antialiasing : public Component
{
public:
    static void Describe(TypeDescriptor<Antialiasing>&) {}
};

} // namespace tw
