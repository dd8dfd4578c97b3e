#pragma once

#include "platform/core/World.h"
#include "platform/device/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace tw::test
{

// A world with a UI system and an input system, a screen of the given size and one screen canvas
// at scale 1 (no scaler) covering it. Elements are made with Element(); Frame() steps the world one
// frame, so the UI is laid out and drawn, and the next frame's input is routed against it.
class UIFixture : public ::testing::Test
{
public:
    static Image* Solid(RectTransform* r, const Color& color = Color::White())
    {
        Image* image = r->GetGameObject().AddComponent<Image>();
        image->SetColor(color);
        return image;
    }
    // A 64 x 32 atlas: "Nine", 32 x 32 and sliced by 8 on every side, with red corners, blue edges
    // and a green centre; and "Plain", 16 x 16 of white.
    static void InstallTestAtlas();

protected:
    void SetUp() override
    {
        Screen::SetSize(800, 600);
        m_world = std::make_unique<World>();
        m_world->MakeCurrent();
        InputSystem::Install(&m_input);
        m_ui = std::make_unique<UISystem>();
        m_world->AddSystem(m_ui.get());
        m_world->AddSystem(&m_input);
        GameObject* root = m_world->CreateObject("Canvas");
        m_canvas = root->AddComponent<Canvas>();
    }
    void TearDown() override
    {
        m_world->DestroyAllObjects();
        m_world->RemoveSystem(&m_input);
        m_world->RemoveSystem(m_ui.get());
        m_ui.reset();
        InputSystem::Install(nullptr);
        m_world.reset();
        Screen::Reset();
        SpriteAtlas::ReplaceShared(nullptr);
    }

    // A child of `parent` (the canvas when null) at anchors min/max, pivot, position and size.
    RectTransform* Element(const std::string& name, GameObject* parent = nullptr,
                           Vector2 anchorMin = {0.5f, 0.5f}, Vector2 anchorMax = {0.5f, 0.5f},
                           Vector2 position = {}, Vector2 size = {100, 100}, Vector2 pivot = {0.5f, 0.5f})
    {
        GameObject* go = m_world->CreateObject(name);
        go->GetTransform().SetParent(&(parent ? parent : &m_canvas->GetGameObject())->GetTransform(), false);
        RectTransform* r = go->GetComponent<RectTransform>();
        if (!r)
        {
            r = go->AddComponent<RectTransform>();
        }
        r->SetAnchors(anchorMin, anchorMax);
        r->SetPivotRaw(pivot);
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(position);
        return r;
    }
    void Frame() { m_world->Step(1.0f / 60.0f); }

    InputSystem m_input;
    std::unique_ptr<World> m_world;
    std::unique_ptr<UISystem> m_ui;
    Canvas* m_canvas = nullptr;
};

inline void UIFixture::InstallTestAtlas()
{
    std::vector<std::uint8_t> px(64 * 32 * 4, 255);
    for (int y = 0; y < 32; ++y)
    {
        for (int x = 0; x < 32; ++x)
        {
            const bool edgeX = x < 8 || x >= 24, edgeY = y < 8 || y >= 24;
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * 64 + x) * 4];
            p[0] = edgeX && edgeY ? 255 : 0;
            p[1] = !edgeX && !edgeY ? 255 : 0;
            p[2] = edgeX != edgeY ? 255 : 0;
        }
    }
    auto texture = std::make_shared<Texture>(64, 32, std::move(px));
    texture->SetFilter(TextureFilter::Point);
    texture->SetRepeat(false);
    SpriteAtlas::ReplaceShared(SpriteAtlas::FromJson(
        R"({"size": [64, 32], "sprites": {"Nine": {"rect": [0, 0, 32, 32], "border": [8, 8, 8, 8]},
            "Plain": {"rect": [40, 8, 16, 16]}}})",
        texture, "test atlas"));
}

} // namespace tw::test
