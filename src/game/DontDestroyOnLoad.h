#pragma once

#include "platform/core/Component.h"

namespace tw
{

// Keeps its object (its root, for a child) across scene loads from its creation on.
class DontDestroyOnLoad : public Component
{
public:
    void Awake() override;
};

} // namespace tw
