#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <array>
#include <string_view>

namespace tw
{

class Level;
class Renderer;
class World;
template <typename T> class TypeDescriptor;

// A small line in the window's top-left with the level's time left and balls to go, until the
// HUD shows them. The level adds it to its own object at creation. The text is formatted into a
// fixed buffer each frame it is drawn, so drawing allocates nothing.
class LevelStatusLine : public Component
{
public:
    static constexpr float MARGIN = 12.0f;
    static constexpr float PIXEL_SIZE = 18.0f;

    // The line as last formatted ("Time left 12.3   Balls to go 4"); empty before the first.
    std::string_view Text() const { return {m_text.data(), m_length}; }
    // Formats the line from the level's current state.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeDescriptor<LevelStatusLine>& d);

private:
    void Draw(World& world, Renderer& renderer);

    Ref<Level> m_level;
    std::array<char, 64> m_text{};
    std::size_t m_length = 0;
    ScopedConnection m_overlay;
};

} // namespace tw
