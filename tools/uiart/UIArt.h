#pragma once

#include "SpriteSheet.h"

namespace tw::uiart
{

// The recipes of the game's UI sprites, drawn from the palette and corner radius of UILook.
// Sprites the widgets tint (panels, buttons, shapes, the focus ring) are white or grey; the medals
// and the RED and BLUE control buttons carry their own colours.
class UIArt
{
public:
    static constexpr int ATLAS_WIDTH = 1024;
    static SpriteSheet Build();
};

} // namespace tw::uiart
