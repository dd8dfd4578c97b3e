/*
 * Keeps the accessibility choices in the settings store and turns them into scales and tween
 * times. The setters all go through Store, which writes, saves and then raises the event, so a
 * listener that queries a value reads the new one.
 */
#include "ui/AccessibilitySettings.h"

#include "platform/store/SettingsStore.h"

#include <algorithm>
#include <cstdlib>

namespace tw
{

Event<void()>& AccessibilitySettings::ChangedEvent()
{
    static Event<void()> s_changed;
    return s_changed;
}

void AccessibilitySettings::Store(const char* key, int value)
{
    SettingsStore& store = SettingsStore::Current();
    // An unchanged value causes no save and no event. The fallback value - 1 differs from value,
    // so a read that falls back is not taken for a match.
    if (store.HasKey(key) && store.GetInt(key, value - 1) == value)
    {
        return;
    }
    store.SetInt(key, value);
    store.Save();
    ChangedEvent().Raise();
}

int AccessibilitySettings::SnapUIScale(int percent)
{
    int best = UI_SCALES[0];
    for (const int scale : UI_SCALES)
    {
        // The strict comparison keeps the earlier entry unless a later one is nearer: 112 gives
        // 100, 113 gives 125 and 400 gives 150.
        if (std::abs(scale - percent) < std::abs(best - percent))
        {
            best = scale;
        }
    }
    return best;
}

int AccessibilitySettings::UIScalePercent()
{
    return SnapUIScale(SettingsStore::Current().GetInt(UI_SCALE_KEY, DEFAULT_UI_SCALE));
}

void AccessibilitySettings::SetUIScalePercent(int percent)
{
    Store(UI_SCALE_KEY, SnapUIScale(percent));
}

float AccessibilitySettings::EffectiveUIScale(int percent, float canvasWidth, float canvasHeight)
{
    const float wanted = static_cast<float>(SnapUIScale(percent)) / 100.0f;
    if (canvasWidth <= 0.0f || canvasHeight <= 0.0f)
    {
        return 1.0f;
    }
    // On a 600 x 1080 canvas the room is min(1.25, 1.5), so a wanted 1.5 becomes 1.25. At 400 wide
    // it is about 0.83, which the next line raises to 1.
    const float room = std::min(canvasWidth / MIN_CANVAS_WIDTH, canvasHeight / MIN_CANVAS_HEIGHT);
    return std::max(1.0f, std::min(wanted, room));
}

bool AccessibilitySettings::ReduceMotion()
{
    return SettingsStore::Current().GetInt(REDUCE_MOTION_KEY, 0) == 1;
}

void AccessibilitySettings::SetReduceMotion(bool on)
{
    Store(REDUCE_MOTION_KEY, on ? 1 : 0);
}

bool AccessibilitySettings::HighContrast()
{
    return SettingsStore::Current().GetInt(HIGH_CONTRAST_KEY, 0) == 1;
}

void AccessibilitySettings::SetHighContrast(bool on)
{
    Store(HIGH_CONTRAST_KEY, on ? 1 : 0);
}

float AccessibilitySettings::MotionDuration(float seconds)
{
    return ReduceMotion() ? 0.0f : seconds;
}

float AccessibilitySettings::FadeDuration(float seconds)
{
    return ReduceMotion() ? std::min(seconds, REDUCED_FADE_DURATION) : seconds;
}

float AccessibilitySettings::MotionDelay(float seconds)
{
    return ReduceMotion() ? std::min(seconds, REDUCED_FADE_DURATION) : seconds;
}

} // namespace tw
