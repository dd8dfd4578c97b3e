#pragma once

#include "ui/Popups.h"

namespace tw
{

// A screen that can open a popup over its own content. Controls inside the screen that want a
// popup find the spawner above them and ask it, so they need not know which screen they sit in.
// Implementations call UIController::ShowPopup with their own content root.
class PopupSpawner
{
public:
    virtual ~PopupSpawner() = default;
    virtual void GotoPopup(Popups::Type popupType) = 0;
};

} // namespace tw
