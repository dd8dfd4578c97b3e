/*
 * Keeps the touches one recogniser follows, the focus point between them and its gesture state.
 * The dispatcher calls the three Process methods, which update m_touches and then call
 * TouchesBegan, TouchesMoved or TouchesEnded once per batch, and only if the batch concerns a
 * followed touch. SetState asks the dispatcher whether a gesture may begin and reports the
 * outcome; the return to Possible bypasses it and is silent.
 */
#include "platform/input/GestureRecognizer.h"

#include "platform/input/GestureDispatcher.h"

#include <algorithm>

namespace tw
{

namespace
{
int s_screenWidth = 1280;
int s_screenHeight = 720;
} // namespace

const char* GestureRecognizerStateName(GestureRecognizerState state)
{
    switch (state)
    {
    case GestureRecognizerState::Possible:
        return "Possible";
    case GestureRecognizerState::Began:
        return "Began";
    case GestureRecognizerState::Executing:
        return "Executing";
    case GestureRecognizerState::Ended:
        return "Ended";
    case GestureRecognizerState::Failed:
        return "Failed";
    case GestureRecognizerState::NumStates:
        break;
    }
    return "NumStates";
}

GestureRecognizer::~GestureRecognizer()
{
    // Null when never registered, or when the dispatcher was destroyed first.
    if (m_dispatcher)
    {
        m_dispatcher->RemoveGesture(*this);
    }
}

float GestureRecognizer::DistanceToUnits(float pixels)
{
    // The shorter side counts, so turning the screen changes nothing: at 1280 by 720, 360 pixels
    // are half of UNITS_PER_SCREEN. The lower bound of 1 avoids dividing by zero.
    const int shortSide = std::max(1, std::min(s_screenWidth, s_screenHeight));
    return pixels * UNITS_PER_SCREEN / static_cast<float>(shortSide);
}

void GestureRecognizer::SetScreenSize(int width, int height)
{
    s_screenWidth = width;
    s_screenHeight = height;
}

void GestureRecognizer::AllowSimultaneousExecution(GestureRecognizer& other)
{
    auto add = [](GestureRecognizer& to, const GestureRecognizer& who)
    {
        for (auto& slot : to.m_simultaneous)
        {
            if (slot == &who)
            {
                return;
            }
            // Slots fill from the front, so the first empty one also proves that who is not listed
            // yet.
            if (!slot)
            {
                slot = &who;
                return;
            }
        }
    };
    add(*this, other);
    add(other, *this);
}

bool GestureRecognizer::CanExecuteWith(const GestureRecognizer& other) const
{
    return std::find(m_simultaneous.begin(), m_simultaneous.end(), &other) != m_simultaneous.end();
}

int GestureRecognizer::FindTouch(std::int64_t id) const
{
    for (int i = 0; i < m_touchCount; ++i)
    {
        if (m_touches[static_cast<size_t>(i)].id == id)
        {
            return i;
        }
    }
    return -1;
}

void GestureRecognizer::ProcessTouchesBegan(const GestureTouch* touches, int count)
{
    bool any = false;
    for (int i = 0; i < count; ++i)
    {
        if (FindTouch(touches[i].id) < 0 && m_touchCount < MAX_TOUCHES)
        {
            m_touches[static_cast<size_t>(m_touchCount++)] = touches[i];
            any = true;
        }
    }
    if (any)
    {
        TouchesBegan();
    }
}

void GestureRecognizer::ProcessTouchesMoved(const GestureTouch* touches, int count)
{
    bool any = false;
    for (int i = 0; i < count; ++i)
    {
        const int index = FindTouch(touches[i].id);
        if (index >= 0)
        {
            GestureTouch& tracked = m_touches[static_cast<size_t>(index)];
            tracked.previousPosition = tracked.position;
            tracked.position = touches[i].position;
            any = true;
        }
    }
    if (any)
    {
        TouchesMoved();
    }
}

void GestureRecognizer::ProcessTouchesEnded(const GestureTouch* touches, int count)
{
    bool any = false;
    for (int i = 0; i < count; ++i)
    {
        const int index = FindTouch(touches[i].id);
        if (index >= 0)
        {
            m_touches[static_cast<size_t>(index)].position = touches[i].position;
            any = true;
        }
    }
    if (!any)
    {
        return;
    }
    // The ending touches still count while the recogniser looks at them.
    TouchesEnded();
    for (int i = 0; i < count; ++i)
    {
        // Looked up again, as earlier removals reorder the array and TouchesEnded may have led to
        // Reset. The last touch fills the gap: ids 5, 7, 9 without 5 become 9, 7.
        const int index = FindTouch(touches[i].id);
        if (index >= 0)
        {
            m_touches[static_cast<size_t>(index)] = m_touches[static_cast<size_t>(m_touchCount - 1)];
            --m_touchCount;
        }
    }
    if (m_touchCount == 0)
    {
        m_focusTouchCount = -1;
        // A finished or failed gesture stays so while other followed fingers are still down.
        if (m_state == GestureRecognizerState::Ended || m_state == GestureRecognizerState::Failed)
        {
            m_state = GestureRecognizerState::Possible;
        }
    }
}

void GestureRecognizer::Reset()
{
    m_touchCount = 0;
    // No touch count equals -1, so the next CalculateFocus starts afresh.
    m_focusTouchCount = -1;
    m_delta = Vector2::Zero();
    m_state = GestureRecognizerState::Possible;
}

bool GestureRecognizer::CalculateFocus(bool resetFocus)
{
    Vector2 sum;
    for (int i = 0; i < m_touchCount; ++i)
    {
        sum += m_touches[static_cast<size_t>(i)].position;
    }
    const Vector2 focus = m_touchCount > 0 ? sum * (1.0f / static_cast<float>(m_touchCount)) : m_focus;
    // A changed number of touches restarts the focus, since the average jumps without any
    // movement: a second finger at x 300 beside one at 100 shifts it from 100 to 200.
    const bool first = resetFocus || m_focusTouchCount != m_touchCount;
    m_focusTouchCount = m_touchCount;
    if (first)
    {
        m_focus = m_previousFocus = m_startFocus = focus;
        m_delta = Vector2::Zero();
        return true;
    }
    m_previousFocus = m_focus;
    m_focus = focus;
    m_delta = m_focus - m_previousFocus;
    return false;
}

void GestureRecognizer::SetState(GestureRecognizerState state)
{
    // A refused beginning becomes Failed, and that is what StateUpdated sees, so a caller must
    // read the state back rather than assume Began. Without a dispatcher nothing blocks.
    if (state == GestureRecognizerState::Began && m_dispatcher && m_dispatcher->BlocksBeginning(*this))
    {
        state = GestureRecognizerState::Failed;
    }
    m_state = state;
    // Reported last, because the handler may unregister this recogniser, and the Possible set by
    // Reset must not be overwritten.
    if (StateUpdated)
    {
        StateUpdated(*this);
    }
}

} // namespace tw
