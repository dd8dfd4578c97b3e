/*
 * Decides when to ask the player for a rating and records the answer. CountEvent raises a stored
 * counter, ShowIfConditionsMet compares it with the current wait and raises the show event, and
 * Rate, Later or Reject closes the prompt through Answer. The counter, the final answer and the
 * postponed mark live in the settings store.
 */
#include "platform/services/RateBox.h"

#include "platform/core/Log.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/SettingsStore.h"

#include <algorithm>

namespace tw
{

void RateBox::Describe(TypeDescriptor<RateBox>& d)
{
    d.Field("m_eventsBeforePrompt", &RateBox::m_eventsBeforePrompt);
    d.Field("m_eventsAfterLater", &RateBox::m_eventsAfterLater);
}

int RateBox::CountedEvents() const
{
    return std::max(0, SettingsStore::Current().GetInt(EVENTS_KEY, 0));
}

void RateBox::CountEvent()
{
    if (CurrentChoice() != Choice::None)
    {
        return;
    }
    const int counted = CountedEvents();
    // Counting stops at 1000000, so the stored number cannot overflow.
    SettingsStore::Current().SetInt(EVENTS_KEY, counted < 1000000 ? counted + 1 : counted);
}

RateBox::Choice RateBox::CurrentChoice() const
{
    const int stored = SettingsStore::Current().GetInt(CHOICE_KEY, 0);
    // Any other stored number, such as 7, reads as None, so counting and prompting go on.
    return stored == static_cast<int>(Choice::Rated) || stored == static_cast<int>(Choice::Rejected)
               ? static_cast<Choice>(stored)
               : Choice::None;
}

bool RateBox::ConditionsMet() const
{
    const bool postponed = SettingsStore::Current().GetInt(POSTPONED_KEY, 0) != 0;
    const int needed = postponed ? m_eventsAfterLater : m_eventsBeforePrompt;
    return !m_showing && CurrentChoice() == Choice::None && CountedEvents() >= needed;
}

bool RateBox::ShowIfConditionsMet()
{
    if (!ConditionsMet())
    {
        return false;
    }
    // Set before the event, because Answer ignores a handler that replies at once while this is
    // still false.
    m_showing = true;
    m_onShow.Raise();
    return true;
}

void RateBox::Rate()
{
    Answer(Choice::Rated, false);
}

void RateBox::Later()
{
    Answer(Choice::None, true);
}

void RateBox::Reject()
{
    Answer(Choice::Rejected, false);
}

void RateBox::Answer(Choice choice, bool postpone)
{
    if (!m_showing)
    {
        return;
    }
    m_showing = false;
    SettingsStore& store = SettingsStore::Current();
    if (postpone)
    {
        // This mark is not cleared here again, so with the default settings the first wait is 5
        // events and each later one 10.
        store.SetInt(POSTPONED_KEY, 1);
        store.SetInt(EVENTS_KEY, 0);
    }
    else
    {
        store.SetInt(CHOICE_KEY, static_cast<int>(choice));
        if (choice == Choice::Rated)
        {
            // There is no store page to open on this platform: the answer is all that is kept.
            Log::Info("rating prompt: the player chose to rate the game");
        }
    }
    store.Save();
    m_onHide.Raise();
}

} // namespace tw
