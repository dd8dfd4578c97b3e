#pragma once

#include "platform/math/Rect.h"

#include <optional>
#include <string_view>

namespace tw
{

// The screen the game draws to: its size in pixels and the safe area, the part of it that no
// notch, rounded corner or system bar covers. Coordinates are pixels from the bottom-left corner,
// like every screen coordinate of the engine. The front end sets the size at start-up and after
// each resize; headless runs keep the default 1280 × 720. Main thread only.
class Screen
{
public:
    static constexpr int DEFAULT_WIDTH = 1280;
    static constexpr int DEFAULT_HEIGHT = 720;

    static int Width() { return s_width; }
    static int Height() { return s_height; }
    // Sizes below 1 pixel are refused (nothing changes).
    static void SetSize(int width, int height);

    // The whole screen on desktop; with an override (--safe-area), the override clipped to the
    // screen, or the whole screen when nothing of it lies on the screen.
    static Rect SafeArea();
    static void SetSafeAreaOverride(std::optional<Rect> area) { s_safeAreaOverride = area; }
    static const std::optional<Rect>& SafeAreaOverride() { return s_safeAreaOverride; }

    // Parses "X,Y,W,H" (pixels; spaces around the numbers allowed). False, leaving `out` alone,
    // unless there are exactly four finite numbers with X, Y ≥ 0, W, H > 0 and none above
    // MAX_COORDINATE.
    static constexpr float MAX_COORDINATE = 65536.0f;
    static bool ParseSafeArea(std::string_view text, Rect& out);

    // Back to the start-up state (default size, no override).
    static void Reset();

private:
    static int s_width;
    static int s_height;
    static std::optional<Rect> s_safeAreaOverride;
};

} // namespace tw
