#pragma once

#include "platform/render/GLRenderBackend.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace tw::test
{

// One hidden window with a GL renderer for every screenshot test of the executable, on SDL's
// offscreen driver (the test main selects it). Each test starts from the "Beautiful" preset and a
// fresh frame; Shot renders the frame and reads the screen back. With TW_RENDER_SHOTS set to a
// folder, every shot is also written there as a PNG for a person to look at.
class RenderFixture : public ::testing::Test
{
public:
    static constexpr int WIDTH = 320;
    static constexpr int HEIGHT = 240;

    static void SetUpTestSuite()
    {
        if (!s_window)
        {
            WindowSettings settings;
            settings.width = WIDTH;
            settings.height = HEIGHT;
            settings.mode = WindowMode::Offscreen;
            settings.vsync = false;
            s_window = Window::Create(settings).release();
        }
    }

protected:
    void SetUp() override
    {
        ASSERT_NE(s_window, nullptr) << "no GL window on the offscreen driver";
        QualitySettings::SetQualityLevel("Beautiful");
        auto backend = GLRenderBackend::Create();
        ASSERT_NE(backend, nullptr);
        m_renderer = std::make_unique<Renderer>(std::move(backend));
        m_renderer->SetScreenSize(WIDTH, HEIGHT);
    }
    void TearDown() override
    {
        m_renderer.reset();
        QualitySettings::SetQualityLevel("Beautiful");
    }

    // A camera at (0, 0, -10) looking along +Z at the origin.
    static CameraData FrontCamera(float fov = 60.0f)
    {
        CameraData camera;
        camera.position = {0, 0, -10};
        camera.fieldOfView = fov;
        camera.backgroundColor = Color::Black();
        return camera;
    }
    static LightData Sun()
    {
        LightData sun;
        sun.direction = Vector3(0.3f, -1.0f, 0.5f).Normalized();
        sun.castShadows = true;
        return sun;
    }

    // Renders what `fill` submits and returns the screen.
    template <typename Fill> PixelBuffer Shot(const std::string& name, Fill&& fill)
    {
        m_renderer->BeginFrame();
        fill(*m_renderer);
        m_renderer->EndFrame();
        PixelBuffer pixels;
        EXPECT_TRUE(m_renderer->ReadPixels(pixels));
        Save(pixels, name);
        return pixels;
    }
    static void Save(const PixelBuffer& pixels, const std::string& name)
    {
        if (const char* dir = std::getenv("TW_RENDER_SHOTS"))
        {
            std::filesystem::create_directories(dir);
            pixels.WritePng(std::filesystem::path(dir) / (name + ".png"));
        }
    }
    // Pixel at screen coordinates from the bottom-left, as the camera maths count them.
    static Color AtScreen(const PixelBuffer& pixels, float x, float y)
    {
        return pixels.At(static_cast<int>(x), pixels.height - 1 - static_cast<int>(y));
    }

    static Window* s_window;
    std::unique_ptr<Renderer> m_renderer;
};

inline Window* RenderFixture::s_window = nullptr;

} // namespace tw::test
