/*
 * Turns one frame's Input into page movement, snapping and an idle time. Init records the resting
 * positions that all scroll offsets are measured from, so it must run before the pages can move. A
 * drag moves the root directly and fills m_movementBuffer; its release picks a page through
 * SnapTarget and hands over to a tween. Drag and tween both go through SetAreaUIPostion, which
 * shifts the background along with the root.
 */
#include "ui/screens/LevelSelectScreenScrollController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/RectTransform.h"
#include "ui/BackgroundImage.h"
#include "ui/screens/LevelSelectScreenScrollControl.h"

#include <algorithm>
#include <cmath>

namespace tw
{

LevelSelectScreenScrollController::LevelSelectScreenScrollController()
    : m_movementBuffer(MOVEMENT_BUFFER_SIZE, CircularBuffer<float>::LIFO)
{
}

int LevelSelectScreenScrollController::PageAt(float y, float pageSize)
{
    if (!(pageSize > 0.0f))
    {
        return 0;
    }
    // With pages of 1080 units, y = -1620 is 1.5 pages and gives page 2, and y = -2700 is 2.5
    // pages and also gives page 2.
    return static_cast<int>(std::nearbyint(std::fabs(y) / pageSize)); // the default rounding: halves to even
}

float LevelSelectScreenScrollController::BackgroundRatio(float backgroundHeight, float pageSize, int numPages)
{
    if (numPages <= 1 || !(pageSize > 0.0f))
    {
        return 0.0f;
    }
    // For a background 2160 high and five pages of 1080, this is 1080 / 4 / 1080 = 0.25. Scrolling
    // the full 4320 units then moves the background 1080, just the part that exceeds one page.
    return (backgroundHeight - pageSize) / static_cast<float>(numPages - 1) / pageSize;
}

int LevelSelectScreenScrollController::SnapTarget(int page, int startPage, float averageMovement,
                                                  int numPages)
{
    int target = page;
    // A drag that has already reached another page snaps there whatever its speed; otherwise a
    // quick drag could skip a page. On its start page 2, an average of -12 gives page 3, and -8
    // stays on 2.
    if (page == startPage)
    {
        if (averageMovement < -FLICK_MOVEMENT)
        {
            target = page + 1;
        }
        else if (averageMovement > FLICK_MOVEMENT)
        {
            target = page - 1;
        }
    }
    return std::clamp(target, 0, std::max(0, numPages - 1));
}

float LevelSelectScreenScrollController::SnapDuration(float pages)
{
    // The time is linear and has no upper limit: half a page takes 0.225 s, one page 0.4 s and two
    // pages 0.75 s.
    return MIN_SCROLL_TIME + (MAX_SCROLL_TIME - MIN_SCROLL_TIME) * pages;
}

void LevelSelectScreenScrollController::Init(RectTransform& scrollRoot, BackgroundImage* backgroundImage,
                                             int numPages, float pageSize)
{
    m_scrollRoot = &scrollRoot;
    m_background = backgroundImage;
    m_backgroundImageTransform =
        backgroundImage ? backgroundImage->GetGameObject().GetComponent<RectTransform>() : nullptr;
    m_control = GetGameObject().GetComponent<LevelSelectScreenScrollControl>();
    // The background is refreshed before its height is read for the ratio below.
    RefreshBackground();
    m_numPages = numPages;
    m_pageSize = pageSize;
    m_scrollMax = std::max(0, numPages - 1) * pageSize;
    const RectTransform* background = m_backgroundImageTransform.Get();
    m_backgroundScrollRatio = BackgroundRatio(background ? background->Height() : 0.0f, pageSize, numPages);
    m_timeIdle = SCREEN_IDLE_WAIT;
    // The current position becomes the origin for page 0, so the root must stand at its resting
    // place when Init is called.
    m_initalScrollRootPos = scrollRoot.AnchoredPosition();
    m_initalBackgroundPos = background ? background->AnchoredPosition() : Vector2();
    m_movementBuffer.Clear();
}

void LevelSelectScreenScrollController::RefreshBackground()
{
    if (BackgroundImage* background = m_background.Get())
    {
        background->Refresh();
    }
}

// Returns to page 0 for a section with another page count, keeping the page size from Init. The
// snap is stopped before the positions are restored, as its next update would move the root away
// again. The lock and the idle time are left as they are.
void LevelSelectScreenScrollController::Reset(int numPages)
{
    m_numPages = numPages;
    m_scrollMax = std::max(0, numPages - 1) * m_pageSize;
    StopAutomaticMovement();
    m_hasBeenMovedbyTouch = false;
    RefreshBackground();
    if (RectTransform* root = m_scrollRoot.Get())
    {
        root->SetAnchoredPosition(m_initalScrollRootPos);
    }
    RectTransform* background = m_backgroundImageTransform.Get();
    if (background)
    {
        background->SetAnchoredPosition(m_initalBackgroundPos);
    }
    m_backgroundScrollRatio = BackgroundRatio(background ? background->Height() : 0.0f, m_pageSize, numPages);
    m_targetPage = 0;
}

// Dropping the drag flag means no release snap follows; the pages stay where they were when the
// lock came.
void LevelSelectScreenScrollController::Lock()
{
    m_hasBeenMovedbyTouch = false;
    m_locked = true;
    StopAutomaticMovement();
}

void LevelSelectScreenScrollController::StopAutomaticMovement()
{
    m_repositionTweener.Kill();
    m_repositionTweener = {};
    m_movementBuffer.Clear();
}

float LevelSelectScreenScrollController::ScrollY() const
{
    const RectTransform* root = m_scrollRoot.Get();
    // The offset runs from 0 on the first page down to -m_scrollMax on the last.
    return root ? root->AnchoredPosition().y - m_initalScrollRootPos.y : 0.0f;
}

int LevelSelectScreenScrollController::Page() const
{
    return PageAt(ScrollY(), m_pageSize);
}

void LevelSelectScreenScrollController::SetAreaUIPostion(float y)
{
    RectTransform* root = m_scrollRoot.Get();
    if (!root)
    {
        return;
    }
    // The old offset must be read before the root moves, since the background shifts by the
    // difference. At a ratio of 0.25, a move of -100 units shifts it by -25.
    const float oldY = ScrollY();
    root->SetAnchoredPosition({root->AnchoredPosition().x, m_initalScrollRootPos.y + y});
    if (RectTransform* background = m_backgroundImageTransform.Get())
    {
        const Vector2 p = background->AnchoredPosition();
        background->SetAnchoredPosition({p.x, p.y + (y - oldY) * m_backgroundScrollRatio});
    }
}

void LevelSelectScreenScrollController::MoveAreaUI(float movement)
{
    SetAreaUIPostion(std::clamp(ScrollY() + movement, -m_scrollMax, 0.0f));
}

// Does not clamp the page, so callers must pass a valid one. It also clears the movement buffer,
// so a release has to take its average before calling this.
void LevelSelectScreenScrollController::StartTweenToPage(int page)
{
    StopAutomaticMovement();
    m_targetPage = page;
    const float from = ScrollY();
    const float to = -static_cast<float>(page) * m_pageSize;
    const float pages = m_pageSize > 0.0f ? std::fabs(to - from) / m_pageSize : 0.0f;
    // The callbacks capture this, so the tween must be killed before the component goes. Clearing
    // the handle on completion makes Snapping false again.
    m_repositionTweener = TweenService::Instance()
                              .Value(from, to, SnapDuration(pages), [this](float y) { SetAreaUIPostion(y); })
                              .SetEase(Ease::Linear)
                              .OnComplete([this] { m_repositionTweener = {}; });
}

void LevelSelectScreenScrollController::ScrollToArea(int pageIndex)
{
    // Page rounds to the nearest page, so a root slightly off the requested page is left there as
    // well.
    if (pageIndex == Page())
    {
        return;
    }
    StartTweenToPage(pageIndex);
    // Cleared at once, so Idle is already false before the next Step.
    m_timeIdle = 0.0f;
}

void LevelSelectScreenScrollController::Step(const Input& input, float dt)
{
    if (!m_locked)
    {
        if (input.axisChanged && input.axis != 0.0f)
        {
            const bool wasDragging = m_hasBeenMovedbyTouch;
            // The first movement of a drag takes over from a running snap and empties the buffer,
            // so the flick average holds values of this drag alone.
            if (!wasDragging)
            {
                StopAutomaticMovement();
            }
            MoveAreaUI(input.axis);
            m_movementBuffer.Add(input.axis);
            if (!wasDragging)
            {
                // The start page is read after the first movement, so a large first step may
                // already count from the next page.
                m_scrollStartPage = Page();
                m_hasBeenMovedbyTouch = true;
            }
        }
        else if (m_hasBeenMovedbyTouch && !input.pointerDown)
        {
            float sum = 0.0f;
            for (float value : m_movementBuffer)
            {
                sum += value;
            }
            const int count = m_movementBuffer.Count();
            const float average = count > 0 ? sum / static_cast<float>(count) : 0.0f;
            StartTweenToPage(SnapTarget(Page(), m_scrollStartPage, average, m_numPages));
            m_hasBeenMovedbyTouch = false;
        }
        if (input.pageStep != 0 && !m_hasBeenMovedbyTouch)
        {
            // Steps during a snap count from its target, so they add up: two quick steps from page
            // 0 lead to page 2 even if the first has barely moved.
            const int from = Snapping() ? m_targetPage : Page();
            const int target = std::clamp(from + input.pageStep, 0, std::max(0, m_numPages - 1));
            if (target != from)
            {
                StartTweenToPage(target);
                m_timeIdle = 0.0f;
            }
        }
    }

    float remainder = m_pageSize > 0.0f ? std::fmod(std::fabs(ScrollY()), m_pageSize) : 0.0f;
    // Takes the distance to the nearer page boundary: with pages of 1080, an offset of 1070 is 10
    // away, not 1070. A drag held exactly on a page therefore lets the idle time grow. This part
    // runs while locked too.
    remainder = std::min(remainder, m_pageSize - remainder);
    if ((m_hasBeenMovedbyTouch && remainder > PAGE_BOUNDARY_EPSILON) ||
        (m_repositionTweener.IsActive() && m_repositionTweener.IsPlaying()))
    {
        m_timeIdle = 0.0f;
    }
    else
    {
        m_timeIdle += dt;
    }
}

void LevelSelectScreenScrollController::Update()
{
    Input input;
    // Without a control the empty input still goes to Step, so the idle time keeps counting.
    if (LevelSelectScreenScrollControl* control = m_control.Get())
    {
        input = control->ReadInput();
    }
    Step(input, Time::DeltaTime());
}

void LevelSelectScreenScrollController::OnDestroy()
{
    // The snap's callbacks would otherwise reach a destroyed component.
    StopAutomaticMovement();
}

} // namespace tw
