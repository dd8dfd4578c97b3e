#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/tween/Tween.h"
#include "util/CircularBuffer.h"

namespace tw
{

class BackgroundImage;
class LevelSelectScreenScrollControl;
class RectTransform;

// The level select's vertical page scroller. Page i of a section is shown when the scroll root's
// anchored y is -i x page size. A drag (the left stick's vertical axis of the active device: a
// finger on the touch-track control, a controller's stick, or the mouse dragged through
// LevelSelectScreenScrollControl) moves the pages with it; when the pointer lets go the pages snap
// to the nearest page, or one page on for a flick that has not yet left its start page. The mouse
// wheel, the arrow keys, page up/down and the d-pad snap one page at a time. The background moves
// with the pages at a ratio that spans its height over the section. Snaps run on game time.
//
// Added to the level select's object on its first frame; the screen locks it while a popup, the
// zoom into the intro or the first-launch progress gate runs.
class LevelSelectScreenScrollController : public Component
{
public:
    static constexpr float SCREEN_IDLE_WAIT = 0.5f;
    static constexpr float MIN_SCROLL_TIME = 0.05f;
    static constexpr float MAX_SCROLL_TIME = 0.4f;
    static constexpr int MOVEMENT_BUFFER_SIZE = 2;
    static constexpr float FLICK_MOVEMENT = 10.0f; // average axis value of the last frames for a flick
    static constexpr float PAGE_BOUNDARY_EPSILON = 0.0001f;

    // One frame's input, in the scroll root's units.
    struct Input
    {
        bool axisChanged = false; // a new axis value was written this frame
        float axis = 0.0f;        // movement of the pages this frame
        bool pointerDown = false; // a finger (or the dragging mouse) is still on the screen
        int pageStep = 0;         // +1 one page up the section, -1 one down (wheel, keys, d-pad)
    };

    LevelSelectScreenScrollController();

    // The page shown at scroll y: |y| / pageSize rounded to the nearest page, halves to the even one.
    static int PageAt(float y, float pageSize);
    // Background movement per unit of page movement: (h - p) / (n - 1) / p; 0 without pages.
    static float BackgroundRatio(float backgroundHeight, float pageSize, int numPages);
    // Where a released drag snaps: the current page, or one on when the drag is still on its start
    // page and the average movement is a flick (below -FLICK_MOVEMENT: up, above: down), clamped.
    static int SnapTarget(int page, int startPage, float averageMovement, int numPages);
    // MIN_SCROLL_TIME + (MAX_SCROLL_TIME - MIN_SCROLL_TIME) x pages.
    static float SnapDuration(float pages);

    void Init(RectTransform& scrollRoot, BackgroundImage* backgroundImage, int numPages, float pageSize);
    void Reset(int numPages);
    void Lock();
    void Unlock() { m_locked = false; }
    bool Locked() const { return m_locked; }
    void StopAutomaticMovement();
    // Snaps to the page unless it is the one shown (then nothing happens).
    void ScrollToArea(int pageIndex);

    int Page() const;
    bool Idle() const { return m_timeIdle >= SCREEN_IDLE_WAIT; }
    bool Dragging() const { return m_hasBeenMovedbyTouch; }
    bool Snapping() const { return m_repositionTweener.IsActive(); }
    int NumPages() const { return m_numPages; }
    float PageSize() const { return m_pageSize; }
    float ScrollY() const;
    float BackgroundScrollRatio() const { return m_backgroundScrollRatio; }

    // The per-frame step with this frame's input.
    void Step(const Input& input, float dt);

    void Update() override;
    void OnDestroy() override;

private:
    void SetAreaUIPostion(float y);
    void MoveAreaUI(float movement);
    void StartTweenToPage(int page);
    void RefreshBackground();

    CircularBuffer<float> m_movementBuffer;
    Ref<RectTransform> m_scrollRoot;
    Ref<RectTransform> m_backgroundImageTransform;
    Ref<BackgroundImage> m_background;
    Ref<LevelSelectScreenScrollControl> m_control;
    Tween m_repositionTweener;
    float m_backgroundScrollRatio = 1.0f;
    int m_numPages = 0;
    float m_pageSize = 0.0f;
    float m_scrollMax = 0.0f;
    float m_timeIdle = SCREEN_IDLE_WAIT;
    bool m_hasBeenMovedbyTouch = false;
    bool m_locked = false;
    int m_scrollStartPage = 0;
    int m_targetPage = 0; // where the last snap goes
    Vector2 m_initalBackgroundPos;
    Vector2 m_initalScrollRootPos;
};

} // namespace tw
