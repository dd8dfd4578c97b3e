#pragma once

#include "platform/core/Event.h"

#include <array>

namespace tw
{

// The player's accessibility choices, kept in the settings store beside the volumes and read
// from it on every query (a progress reset that deletes every key brings the defaults back):
//
//   "UI_SCALE"       int   100, 125 or 150: the UI's size in percent (CanvasUIScale applies it)
//   "REDUCE_MOTION"  int   1: transitions and idle animations become short fades
//   "HIGH_CONTRAST"  int   1: RED and BLUE controls gain an outline beside their stripes and dots
//
// Setters store, save the store at once and raise OnChanged, so every switch takes effect without
// a restart. A stored value outside its range reads as the nearest one allowed.
//
// Motion, for every transition and animation of the UI: instead of a tween's own duration and
// delay, pass them through MotionDuration / FadeDuration / MotionDelay. With reduce motion on,
// movements and scalings arrive at once (duration 0) and fades and delays last at most
// REDUCED_FADE_DURATION, so a sequence keeps its order and its callbacks but nothing travels:
//
//     m_moveTweener = ... .To(..., target, AccessibilitySettings::MotionDuration(duration))
//                         .SetDelay(AccessibilitySettings::MotionDelay(delay));
//
// Idle animations (loops that run while a screen waits) check ReduceMotion() and hold still.
// Main thread only.
class AccessibilitySettings
{
public:
    static constexpr const char* UI_SCALE_KEY = "UI_SCALE";
    static constexpr const char* REDUCE_MOTION_KEY = "REDUCE_MOTION";
    static constexpr const char* HIGH_CONTRAST_KEY = "HIGH_CONTRAST";

    static constexpr std::array<int, 3> UI_SCALES = {100, 125, 150};
    static constexpr int DEFAULT_UI_SCALE = 100;
    // The canvas never gets smaller than this (units) through the UI scale: the screens are laid
    // out for 1080 units of height, and a phone held upright has about 500 units of width.
    static constexpr float MIN_CANVAS_WIDTH = 480.0f;
    static constexpr float MIN_CANVAS_HEIGHT = 720.0f;
    static constexpr float REDUCED_FADE_DURATION = 0.2f;

    // The stored percent, snapped to the nearest of UI_SCALES.
    static int UIScalePercent();
    static void SetUIScalePercent(int percent);
    // The entry of UI_SCALES nearest `percent` (ties go to the smaller).
    static int SnapUIScale(int percent);
    // The factor the UI is enlarged by beyond its canvas scaler: `percent` / 100, lowered as far
    // as needed to keep a canvas of (canvasWidth x canvasHeight) units at 100 % at least
    // MIN_CANVAS_WIDTH x MIN_CANVAS_HEIGHT, and never below 1.
    static float EffectiveUIScale(int percent, float canvasWidth, float canvasHeight);

    static bool ReduceMotion();
    static void SetReduceMotion(bool on);
    static bool HighContrast();
    static void SetHighContrast(bool on);

    static float MotionDuration(float seconds);
    static float FadeDuration(float seconds);
    static float MotionDelay(float seconds);

    // Raised after any setter changed a value.
    static EventSink<void()> OnChanged() { return {ChangedEvent()}; }

private:
    static Event<void()>& ChangedEvent();
    static void Store(const char* key, int value);
};

} // namespace tw
