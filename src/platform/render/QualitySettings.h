#pragma once

#include <string_view>

namespace tw
{

// What one renderer quality preset turns on.
struct QualityPreset
{
    std::string_view name;
    bool shadows;
    int shadowResolution; // texels along a side of the directional shadow map
    int shadowFilterTaps; // 1: hardware 2x2 filter only; 4: four filtered taps
    bool fxaa;            // FXAA also for the cameras that do not ask for it themselves
    int meshLodBias;      // levels of detail skipped (0 = finest spheres)
    bool exactSpheres;    // plain lit spheres drawn exactly, pixel by pixel, instead of as meshes
    float minRenderScale; // the least render scale dynamic resolution may go down to
};

// The renderer's quality presets, "Simple", "Good" and "Beautiful" (indices 0, 1, 2), and the
// current one. The current preset is global for the run, like the render settings of a player
// build; the renderer reads it every frame, so a change shows in the next frame. Main thread only.
class QualitySettings
{
public:
    static constexpr int NUM_PRESETS = 3;

    static int Count() { return NUM_PRESETS; }
    static const QualityPreset& Preset(int index);
    static std::string_view Name(int index) { return Preset(index).name; }
    // Index of the preset of that name, or -1.
    static int IndexOf(std::string_view name);

    static int GetQualityLevel() { return s_current; }
    // Out-of-range indices are clamped.
    static void SetQualityLevel(int index);
    // Selects the first preset with that name; false (preset unchanged) when none has it.
    static bool SetQualityLevel(std::string_view name);
    static const QualityPreset& Current() { return Preset(s_current); }

private:
    static int s_current;
};

} // namespace tw
