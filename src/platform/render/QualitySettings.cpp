/*
 * Keeps the fixed table of presets and the index of the current one, which both setters hold
 * within the table so that Current can always return an entry.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>

namespace tw
{
namespace
{

constexpr QualityPreset PRESETS[QualitySettings::NUM_PRESETS] = {
    {"Simple", false, 512, 1, false, 2, false, 0.5f},
    {"Good", true, 1024, 1, false, 1, true, 0.55f},
    {"Beautiful", true, 2048, 4, true, 0, true, 0.6f},
};

} // namespace

// Starts at the last preset, "Beautiful".
int QualitySettings::s_current = QualitySettings::NUM_PRESETS - 1;

const QualityPreset& QualitySettings::Preset(int index)
{
    // With three presets, -1 gives "Simple" and 7 gives "Beautiful".
    return PRESETS[std::clamp(index, 0, NUM_PRESETS - 1)];
}

int QualitySettings::IndexOf(std::string_view name)
{
    for (int i = 0; i < NUM_PRESETS; ++i)
    {
        // The match is exact, including case: "good" finds nothing.
        if (PRESETS[i].name == name)
        {
            return i;
        }
    }
    return -1;
}

void QualitySettings::SetQualityLevel(int index)
{
    s_current = std::clamp(index, 0, NUM_PRESETS - 1);
}

bool QualitySettings::SetQualityLevel(std::string_view name)
{
    const int index = IndexOf(name);
    if (index < 0)
    {
        return false;
    }
    s_current = index;
    return true;
}

} // namespace tw
