// Language switching: the game's UI (the UI template, booted by the game controller) on the
// section select, on SDL's offscreen driver (Mesa's software rasteriser), 1280x720.
//
//   language_switch_ms       the worst switch, over the first switch into each language, from
//                            setting the language to the end of the next frame, in which every
//                            visible text is laid out again (glyphs of a new script are
//                            rasterised then, on demand) (goal <= 50)
//   language_switch_ms_warm  the worst of a second round, with every glyph in the atlas
//   language_switch_set_only_ms              the set alone (every name and text told), worst
//   language_switch_frame_without_switch_ms  the worst frame without a switch, for reference
//
// Exits 1 when a visible text whose string changed was not laid out again in that frame.

#include "data/GameData.h"
#include "debug/DebugOptions.h"
#include "game/GameController.h"
#include "game/GameTypes.h"
#include "game/GameWorldBuilder.h"
#include "platform/core/World.h"
#include "platform/i18n/Localization.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "support/BenchWindow.h"
#include "ui/UIController.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <epoxy/gl.h>
#include <string>
#include <vector>

namespace
{
using namespace tw;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr float FRAME = 1.0f / 60.0f;

struct Seen
{
    Text* text;
    std::string value;
    int layouts;
};

std::vector<Seen> VisibleTexts(const GameObject& root)
{
    std::vector<Seen> out;
    for (Text* text : root.GetComponentsInChildren<Text>())
    {
        if (text->GetGameObject().ActiveInHierarchy() && text->GetColor().a > 0.0f)
        {
            out.push_back({text, text->Value(), text->LayoutCount()});
        }
    }
    return out;
}

} // namespace

int main()
{
    const auto offscreen = bench::BenchWindow::Create("bench_languages", WIDTH, HEIGHT);
    if (!offscreen)
    {
        return 1;
    }
    Renderer& renderer = offscreen->GetRenderer();

    RegisterGameTypes();
    DebugOptions::OnStartup();
    Localization::Instance().LoadFolder("Localisation");
    DebugOptions& options = DebugOptions::Current();
    options.SetLanguage(DebugOptions::LanguageName::English);

    World world;
    world.MakeCurrent();
    SceneLoader::Install(world);
    {
        GameSystems systems = GameWorldBuilder(world).Build();
        systems.ui->SetRenderer(&renderer);
        CameraData camera;
        camera.backgroundColor = Color::Black();
        auto frame = [&]
        {
            world.Step(FRAME);
            renderer.BeginFrame();
            renderer.AddCamera(camera);
            renderer.EndFrame();
            glFinish();
        };

        auto* controller = world.CreateObject("GameController")->AddComponent<GameController>();
        for (int i = 0; i < 30 && !controller->Loaded(); ++i)
        {
            frame();
        }
        UIController* ui = controller->GetUIController();
        if (!ui || !ui->FindScreenObject(UIController::ScreenType::SectionSelect))
        {
            std::fprintf(stderr, "bench_languages: the game booted no UI with a section select\n");
            return 1;
        }
        ui->ShowScreen(UIController::ScreenType::SectionSelect);
        for (int i = 0; i < 120; ++i)
        {
            frame();
        }
        const GameObject& root = ui->GetGameObject();

        const auto languages = options.Languages();
        int stale = 0;
        auto switchTo = [&](DebugOptions::LanguageName language)
        {
            const std::vector<Seen> before = VisibleTexts(root);
            const auto start = std::chrono::steady_clock::now();
            options.SetLanguage(language);
            frame();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            for (const Seen& seen : before)
            {
                if (seen.text->Value() != seen.value && seen.text->LayoutCount() == seen.layouts)
                {
                    std::fprintf(stderr, "bench_languages: '%s' was not laid out again\n",
                                 seen.text->Value().c_str());
                    ++stale;
                }
            }
            return ms;
        };
        double cold = 0.0;
        double warm = 0.0;
        for (int round = 0; round < 2; ++round)
        {
            double& worst = round == 0 ? cold : warm;
            for (const auto& language : languages)
            {
                if (language.language != DebugOptions::LanguageName::English)
                {
                    worst = std::max(worst, switchTo(language.language));
                }
            }
            worst = std::max(worst, switchTo(DebugOptions::LanguageName::English));
        }
        // A frame without a switch, for reading the two above.
        double still = 0.0;
        for (int i = 0; i < 30; ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            frame();
            still = std::max(
                still,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        double setOnly = 0.0;
        for (int i = 0; i < 4; ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            options.SetLanguage(i % 2 ? DebugOptions::LanguageName::English
                                      : DebugOptions::LanguageName::Japanese);
            setOnly = std::max(
                setOnly,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            frame();
        }
        std::printf("language_switch_ms %.3f\n", cold);
        std::printf("language_switch_ms_warm %.3f\n", warm);
        std::printf("language_switch_set_only_ms %.3f\n", setOnly);
        std::printf("language_switch_frame_without_switch_ms %.3f\n", still);
        world.DestroyAllObjects();
        if (stale > 0 || languages.size() < 2)
        {
            return 1;
        }
    }
    return 0;
}
