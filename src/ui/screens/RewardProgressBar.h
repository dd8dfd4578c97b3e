#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/scene/TypeRegistry.h"

#include <array>
#include <vector>

namespace tw
{

class Image;
class Level;

// The level's time left as a horizontal bar in four medal zones: chunk 0 the no-medal zone, then
// bronze, silver and gold. Chunk i covers the time left from m_limits[i] to m_limits[i + 1] (the
// last up to the time limit). The chunks hang from their right edges, chunk 0 rightmost, so as
// time runs out the bar drains from its left end: gold empties first.
//
// At creation the chunk images are laid out along the bar and Reset is subscribed to OnLevelInit;
// each level then sets the limits from its scene data and shows the bar full. Every frame while a
// level is known the chunk widths follow its time left. A bar without four chunks logs one line
// and draws nothing.
class RewardProgressBar : public Component
{
public:
    static constexpr int NUM_CHUNKS = 4;

    struct BarChunk
    {
        Color m_color;
        Ref<Image> m_image;

        static void Describe(TypeDescriptor<BarChunk>& d);
    };

    void Reset(Level& level);
    void InitElements(float timeLimit);
    void RecreateElements();
    void ResetElementsForLevel(const std::array<float, NUM_CHUNKS>& limits, float timeLimit);
    void UpdateElements(const std::array<float, NUM_CHUNKS>& limits, float currentTime, float timeLimit);

    // Chunk i's full width at the current limits, for a bar `barWidth` wide (canvas units).
    static float ChunkFullWidth(const std::array<float, NUM_CHUNKS>& limits, int i, float timeLimit,
                                float barWidth);
    // Chunk i's width with `currentTime` left.
    static float ChunkWidth(const std::array<float, NUM_CHUNKS>& limits, int i, float currentTime,
                            float timeLimit, float barWidth);

    const std::array<float, NUM_CHUNKS>& Limits() const { return m_limits; }
    float TimeLimit() const { return m_timelimit; }
    // Null for an index outside the chunks.
    Image* ChunkImage(int i) const;

    void Awake() override;
    void Update() override;

    static void Describe(TypeDescriptor<RewardProgressBar>& d);

private:
    bool HasChunks() const;
    float BarWidth() const;
    float BarHeight() const;

    std::vector<BarChunk> m_chunks;
    std::array<float, NUM_CHUNKS> m_limits{0.0f, 25.0f, 50.0f, 75.0f};
    Ref<Level> m_level;
    float m_timelimit = 100.0f;
    ScopedConnection m_levelInitConnection;
};

} // namespace tw
