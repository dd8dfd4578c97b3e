/*
 * Draws the time left as a row of coloured chunks, one per medal zone, with chunk 0 at the right
 * end. Awake lays the chunks out and subscribes to level starts; each start loads that level's
 * limits through Reset, and Update then resizes the chunks from the level's remaining time.
 * Positions depend on the full widths alone and are set at layout, so the frame update touches
 * only widths. As time runs out the bar empties from the left.
 */
#include "ui/screens/RewardProgressBar.h"

#include "data/LevelData.h"
#include "data/SceneData.h"
#include "level/Level.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace tw
{

void RewardProgressBar::BarChunk::Describe(TypeDescriptor<BarChunk>& d)
{
    d.Field("m_color", &BarChunk::m_color);
    d.Field("m_image", &BarChunk::m_image);
}

void RewardProgressBar::Describe(TypeDescriptor<RewardProgressBar>& d)
{
    d.Field("m_chunks", &RewardProgressBar::m_chunks);
    d.Field("m_timelimit", &RewardProgressBar::m_timelimit);
}

float RewardProgressBar::ChunkFullWidth(const std::array<float, NUM_CHUNKS>& limits, int i, float timeLimit,
                                        float barWidth)
{
    // Also keeps a time limit of zero out of the division below.
    if (i < 0 || i >= NUM_CHUNKS || timeLimit <= 0.0f)
    {
        return 0.0f;
    }
    const float lo = limits[static_cast<size_t>(i)];
    // A zone ends where the next one begins; the last one ends at the time limit. A zone from 20
    // to 30 of 60 seconds takes 50 units of a bar 300 wide.
    const float hi = i + 1 < NUM_CHUNKS ? limits[static_cast<size_t>(i + 1)] : timeLimit;
    return (hi - lo) / timeLimit * barWidth;
}

float RewardProgressBar::ChunkWidth(const std::array<float, NUM_CHUNKS>& limits, int i, float currentTime,
                                    float timeLimit, float barWidth)
{
    if (i < 0 || i >= NUM_CHUNKS || timeLimit <= 0.0f)
    {
        return 0.0f;
    }
    const float lo = limits[static_cast<size_t>(i)];
    const float hi = i + 1 < NUM_CHUNKS ? limits[static_cast<size_t>(i + 1)] : timeLimit;
    // Checked before the division by hi - lo.
    if (hi <= lo)
    {
        return 0.0f; // an empty zone (two medals at one threshold)
    }
    // Above its zone a chunk is full, below it empty. With 25 seconds left, the zone from 20 to 30
    // is half filled: 25 of its 50 units in a bar 300 wide.
    const float filled = std::clamp((currentTime - lo) / (hi - lo), 0.0f, 1.0f);
    return filled * (hi - lo) / timeLimit * barWidth;
}

bool RewardProgressBar::HasChunks() const
{
    // The chunk list comes from scene data and can have any length, while the limits are a fixed
    // array; the layout and update methods do nothing unless the sizes match.
    return m_chunks.size() == NUM_CHUNKS;
}

Image* RewardProgressBar::ChunkImage(int i) const
{
    return i >= 0 && i < static_cast<int>(m_chunks.size()) ? m_chunks[static_cast<size_t>(i)].m_image.Get()
                                                           : nullptr;
}

float RewardProgressBar::BarWidth() const
{
    const RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    return rect ? rect->Width() : 0.0f;
}

float RewardProgressBar::BarHeight() const
{
    const RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    return rect ? rect->Height() : 0.0f;
}

void RewardProgressBar::Awake()
{
    if (!HasChunks())
    {
        Log::Error(Concat(GetGameObject().Name(), ": the medal bar needs ", NUM_CHUNKS, " chunks, has ",
                          m_chunks.size(), "; it draws nothing"));
    }
    // Gives the bar a layout from its own time limit before any level has started.
    InitElements(m_timelimit);
    m_levelInitConnection = Level::OnLevelInit.Subscribe([this](Level& level) { Reset(level); });
}

void RewardProgressBar::InitElements(float timeLimit)
{
    m_timelimit = timeLimit;
    RecreateElements();
}

void RewardProgressBar::RecreateElements()
{
    if (!HasChunks())
    {
        return;
    }
    const float w = BarWidth();
    const float h = BarHeight();
    RectTransform* bar = GetGameObject().GetComponent<RectTransform>();
    for (int i = 0; i < NUM_CHUNKS; ++i)
    {
        BarChunk& chunk = m_chunks[static_cast<size_t>(i)];
        Image* image = chunk.m_image.Get();
        if (image == nullptr)
        {
            continue;
        }
        image->SetColor(chunk.m_color);
        GameObject& object = image->GetGameObject();
        // The anchors set below refer to the parent, so each image has to sit directly under the
        // bar.
        if (bar && object.GetTransform().Parent() != &GetGameObject().GetTransform())
        {
            object.GetTransform().SetParent(&GetGameObject().GetTransform(), false);
        }
        RectTransform* rect = image->GetRectTransform();
        if (rect == nullptr)
        {
            continue;
        }
        // Anchored at the bar's left edge, so x counts from there; hung from the chunk's right edge.
        rect->SetAnchorMin({0.0f, 0.5f});
        rect->SetAnchorMax({0.0f, 0.5f});
        // With the pivot on the right edge, a smaller width pulls in the left edge and leaves the
        // right one in place.
        rect->SetPivotRaw({1.0f, 0.5f});
        rect->SetSizeDelta({w / NUM_CHUNKS, h});
        object.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        rect->SetAnchoredPosition({w - static_cast<float>(i) * w / NUM_CHUNKS, 0.0f});
    }
    // Replaces the equal shares set above with widths and positions taken from the limits.
    ResetElementsForLevel(m_limits, m_timelimit);
}

void RewardProgressBar::Reset(Level& level)
{
    m_level = &level;
    // The level's own scene data comes first, then that of its level data; with neither, the
    // previous limits stay in force.
    if (const SceneData* scene = level.GetSceneData() ? level.GetSceneData()
                                 : level.Data()       ? level.Data()->GetSceneData()
                                                      : nullptr)
    {
        m_timelimit = scene->TimeLimit();
        // Each entry is the time left at which its chunk's zone begins, so the values should rise
        // with the index. Entry 0 is not changed here.
        m_limits[3] = scene->GoldTimeLimit();
        m_limits[2] = scene->SilverTimeLimit();
        m_limits[1] = scene->BronzeTimeLimit();
    }
    ResetElementsForLevel(m_limits, m_timelimit);
    // Passing the time limit as the current time shows the bar full.
    UpdateElements(m_limits, m_timelimit, m_timelimit);
}

void RewardProgressBar::ResetElementsForLevel(const std::array<float, NUM_CHUNKS>& limits, float timeLimit)
{
    if (!HasChunks())
    {
        return;
    }
    const float w = BarWidth();
    const float h = BarHeight();
    float x = w;
    for (int i = 0; i < NUM_CHUNKS; ++i)
    {
        const float width = ChunkFullWidth(limits, i, timeLimit, w);
        if (Image* image = ChunkImage(i); image && image->GetRectTransform())
        {
            image->GetRectTransform()->SetSizeDelta({width, h});
            image->GetRectTransform()->SetAnchoredPosition({x, 0.0f});
        }
        // The next chunk's right edge is this one's left edge. The full width is used, so a chunk
        // stays in place however far its neighbours have drained.
        x -= width;
    }
}

void RewardProgressBar::UpdateElements(const std::array<float, NUM_CHUNKS>& limits, float currentTime,
                                       float timeLimit)
{
    if (!HasChunks())
    {
        return;
    }
    const float w = BarWidth();
    for (int i = 0; i < NUM_CHUNKS; ++i)
    {
        if (Image* image = ChunkImage(i); image && image->GetRectTransform())
        {
            RectTransform* rect = image->GetRectTransform();
            const float width = ChunkWidth(limits, i, currentTime, timeLimit, w);
            // Full and empty chunks get the same width every frame; skipping them avoids needless
            // writes to the rectangle.
            if (rect->SizeDelta().x != width)
            {
                rect->SetSizeDelta({width, rect->SizeDelta().y});
            }
        }
    }
}

void RewardProgressBar::Update()
{
    // Without a level the bar keeps its last widths.
    if (const Level* level = m_level.Get())
    {
        UpdateElements(m_limits, level->TimeLeft(), m_timelimit);
    }
}

} // namespace tw
