#pragma once

#include "SpriteSheet.h"

#include <string>

namespace tw::uiart
{

// The AR setup screen's scanning hint, as a flipbook: a phone sweeps over a floor seen in
// perspective, right, back left and home again; the feature points it finds light up where it has
// passed, and once it has seen the whole floor the floor shows as found. FRAMES sprites named
// "ARScan00", "ARScan01", ..., in the palette of UILook, drawn to loop at about 8 frames a second.
class ARScanHintArt
{
public:
    static constexpr int FRAMES = 12;
    static constexpr int WIDTH = 160;
    static constexpr int HEIGHT = 128;

    static std::string FrameName(int index);
    static SpriteImage Frame(int index);
    static void AddTo(SpriteSheet& sheet);
};

} // namespace tw::uiart
