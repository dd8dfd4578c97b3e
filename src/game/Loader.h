#pragma once

#include "platform/core/Component.h"

namespace tw
{

// Opens the boot scene: on its first frame it asks its world to load "Systems" by name, directly
// (not through the loading controller, which does not exist yet). The load happens at the end of
// that frame.
class Loader : public Component
{
public:
    void Start() override;
};

} // namespace tw
