/*
 * Shows the level's remaining time and balls as overlay text. OnEnable finds the Level on the same
 * object and subscribes Draw, which formats the line through Refresh and then prints it; OnDisable
 * ends the subscription.
 */
#include "level/LevelStatusLine.h"

#include "level/Level.h"
#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TypeRegistry.h"

#include <algorithm>
#include <cstdio>

namespace tw
{

void LevelStatusLine::Describe(TypeDescriptor<LevelStatusLine>&) {}

void LevelStatusLine::OnEnable()
{
    // Looked up again only while the reference is empty.
    if (!m_level)
    {
        m_level = GetGameObject().GetComponent<Level>();
    }
    m_overlay = RenderSystem::OnOverlay.Subscribe([this](World& world, Renderer& renderer)
                                                  { Draw(world, renderer); });
}

void LevelStatusLine::OnDisable()
{
    m_overlay.Disconnect();
}

void LevelStatusLine::Refresh()
{
    const Level* level = m_level.Get();
    if (level == nullptr)
    {
        m_length = 0;
        return;
    }
    const float timeLeft = std::max(0.0f, level->TimeLeft());
    const int written = std::snprintf(m_text.data(), m_text.size(), "Time left %.1f   Balls to go %d",
                                      timeLeft, std::max(0, level->BallsToGo()));
    // snprintf returns the length it wanted, which can exceed the buffer, so it is capped at 63 of
    // the 64 characters. A negative result means failure and leaves nothing to draw.
    m_length = written > 0 ? std::min(static_cast<std::size_t>(written), m_text.size() - 1) : 0;
}

void LevelStatusLine::Draw(World& world, Renderer& renderer)
{
    if (&GetGameObject().GetWorld() != &world || !IsActiveAndEnabled())
    {
        return;
    }
    Refresh();
    if (m_length > 0)
    {
        renderer.DrawText(MARGIN, MARGIN, Text(), PIXEL_SIZE, Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
}

} // namespace tw
