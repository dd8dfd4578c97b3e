/*
 * Drives light estimation with hand-made camera frames and reads the result back from the light it
 * changes. A shared fixture builds one light with known values, and the tests feed it estimates
 * for brightness, temperature and colour, with debug limits deciding how much gets through. The
 * light's starting values serve as the ceiling for intensity, the base for blending, and the state
 * expected again when AR is switched off.
 */
#include "ar/ARSystemManager.h"
#include "ar/LightEstimation.h"
#include "game/GameTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"
#include "support/GameStateGuard.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace tw
{
namespace
{

// A light of intensity 1.2, 6000 K and a bluish colour, with light estimation on it.
struct EstimatedLight : ::testing::Test
{
    EstimatedLight()
    {
        RegisterGameTypes();
        world.MakeCurrent();
        GameObject* object = world.CreateObject("Key");
        light = object->AddComponent<Light>();
        // These three values go in before the estimation component exists; the tests expect them
        // as the cap and as what is restored.
        light->SetIntensity(1.2f);
        light->SetColorTemperature(6000.0f);
        light->SetColor({0.8f, 0.9f, 1.0f, 1.0f});
        estimation = object->AddComponent<LightEstimation>();
    }
    // Feeds one frame straight to the component, without going through AR events. An empty
    // optional means no estimate of that kind, and the matching light property is expected to keep
    // its value.
    void Frame(std::optional<float> brightness, std::optional<float> kelvin, std::optional<Color> colour)
    {
        ARCameraFrame frame;
        frame.lightEstimation = {brightness, kelvin, colour};
        estimation->FrameChanged(frame);
    }

    // Declared before the world, so it is constructed first and destroyed last.
    test::GameStateGuard guard;
    World world;
    Light* light = nullptr;
    LightEstimation* estimation = nullptr;
};

TEST_F(EstimatedLight, TheEstimateMapsToIntensityTemperatureAndColourWithinTheLimits)
{
    struct Case
    {
        const char* rule;
        float minBrightness, additional, pctTemperature, pctColour;
        std::optional<float> brightness, kelvin;
        std::optional<Color> colour;
        float intensity, temperature;
        Color expectedColour;
    };
    const Color light0{0.8f, 0.9f, 1.0f, 1.0f};
    const Color warm{1.0f, 0.6f, 0.4f, 0.5f};
    // Temperature moves from the light's value towards the estimate: 6000 + 0.25 * (2000 - 6000) =
    // 5000. The colour share runs the other way, with 1 keeping the light's own. Brightness is
    // estimate plus extra, held between the minimum and 1.2: 0.8 + 0.1 = 0.9, while 0.2 + 0.1 =
    // 0.3 is raised to 0.5.
    const std::vector<Case> cases = {
        {"a dim room gives the least brightness", 0.5f, 0.1f, 1, 1, 0.2f, {}, {}, 0.5f, 6000.0f, light0},
        {"in between, the estimate plus the extra", 0.5f, 0.1f, 1, 1, 0.8f, {}, {}, 0.9f, 6000.0f, light0},
        {"never brighter than the light was made", 0.5f, 0.1f, 1, 1, 3.0f, {}, {}, 1.2f, 6000.0f, light0},
        {"all of the temperature", 0.5f, 0.1f, 1, 1, {}, 3000.0f, {}, 1.2f, 3000.0f, light0},
        {"a quarter of the temperature", 0.5f, 0.1f, 0.25f, 1, {}, 2000.0f, {}, 1.2f, 5000.0f, light0},
        {"colour applied 1 keeps the light's colour", 0.5f, 0.1f, 1, 1, {}, {}, warm, 1.2f, 6000.0f, light0},
        {"colour applied 0 takes the estimate", 0.5f, 0.1f, 1, 0, {}, {}, warm, 1.2f, 6000.0f, warm},
        {"outside [0, 1] acts as the nearest bound", 0.5f, 0.1f, 1, -3, {}, {}, warm, 1.2f, 6000.0f, warm},
        {"half way, per channel with alpha",
         0.5f,
         0.1f,
         1,
         0.5f,
         {},
         {},
         warm,
         1.2f,
         6000.0f,
         Color(0.9f, 0.75f, 0.7f, 0.75f)},
    };
    for (const Case& c : cases)
    {
        // All rows share one light. Without this step, the 5000 K from one row could remain in the
        // next, which sends no temperature and expects 6000.
        estimation->OnAREnableChanged(false); // back to the light's own values
        LightEstimationLimits& limits = estimation->DebugLimits();
        limits.SetMinBrightness(c.minBrightness);
        limits.SetAdditionalBrigtness(c.additional);
        limits.SetPctOfColorTemperatureApplied(c.pctTemperature);
        limits.SetPctOfColorApplied(c.pctColour);
        estimation->SetUseDebugLimits(true);
        Frame(c.brightness, c.kelvin, c.colour);
        EXPECT_NEAR(light->Intensity(), c.intensity, 1e-5f) << c.rule;
        EXPECT_NEAR(light->ColorTemperature(), c.temperature, 1e-2f) << c.rule;
        const Color got = light->GetColor();
        EXPECT_NEAR(got.r, c.expectedColour.r, 1e-5f) << c.rule;
        EXPECT_NEAR(got.g, c.expectedColour.g, 1e-5f) << c.rule;
        EXPECT_NEAR(got.b, c.expectedColour.b, 1e-5f) << c.rule;
        EXPECT_NEAR(got.a, c.expectedColour.a, 1e-5f) << c.rule;
    }
}

TEST_F(EstimatedLight, LeavingARModeRestoresTheLightAtOnce)
{
    // Needed for the static event raised below to reach this component; the table test calls the
    // handler directly instead.
    estimation->RegisterEvents();
    Frame(0.1f, 2500.0f, Color(1.0f, 0.5f, 0.2f, 1.0f));
    estimation->SetUseDebugLimits(true);
    estimation->DebugLimits().SetPctOfColorApplied(0.0f);
    Frame(0.1f, 2500.0f, Color(1.0f, 0.5f, 0.2f, 1.0f));
    // Proves the estimate changed the light, so the restore has something to undo.
    ASSERT_NE(light->ColorTemperature(), 6000.0f);
    ARSystemManager::RaiseOnAREnabledChanged(false);
    EXPECT_FLOAT_EQ(light->Intensity(), 1.2f);
    EXPECT_FLOAT_EQ(light->ColorTemperature(), 6000.0f);
    EXPECT_FLOAT_EQ(light->GetColor().g, 0.9f);
}

} // namespace
} // namespace tw
