#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <string>
#include <string_view>

namespace tw
{

template <typename T> class TypeDescriptor;

// The rating prompt: after enough counted events it asks the player to rate the game, with a
// title, a message and three answers (rate, later, never). It keeps its count and the player's
// answer in the settings store; once the player rated or refused it never asks again, and "later"
// starts the count again towards a second, longer wait.
//
// The prompt's dialog is the UI's: ShowIfConditionsMet raises OnShow when the prompt should be on
// screen, the dialog reads the texts and calls Rate, Later or Reject. Rating opens nothing outside
// the game on this platform; it only records the answer. Main thread only.
class RateBox : public Component
{
public:
    enum class Choice
    {
        None,
        Rated,
        Rejected,
        NumChoices
    };
    static constexpr const char* EVENTS_KEY = "RATE_BOX_EVENTS";
    static constexpr const char* CHOICE_KEY = "RATE_BOX_CHOICE";
    static constexpr const char* POSTPONED_KEY = "RATE_BOX_POSTPONED";

    void SetTitle(std::string_view text) { m_title = text; }
    void SetMessage(std::string_view text) { m_message = text; }
    void SetRateText(std::string_view text) { m_rateText = text; }
    void SetLaterText(std::string_view text) { m_laterText = text; }
    void SetRejectText(std::string_view text) { m_rejectText = text; }
    const std::string& Title() const { return m_title; }
    const std::string& Message() const { return m_message; }
    const std::string& RateText() const { return m_rateText; }
    const std::string& LaterText() const { return m_laterText; }
    const std::string& RejectText() const { return m_rejectText; }

    // Counts one event towards the prompt (the level complete screen counts each completion).
    void CountEvent();
    int CountedEvents() const;
    // Not answered for good, not on screen, and enough events counted since the start or the last
    // "later".
    bool ConditionsMet() const;
    // Shows the prompt (raises OnShow) when ConditionsMet; returns whether it did.
    bool ShowIfConditionsMet();
    bool Showing() const { return m_showing; }
    Choice CurrentChoice() const;

    // The dialog's answers; each hides the prompt (raises OnHide). Ignored while not showing.
    void Rate();
    void Later();
    void Reject();

    EventSink<void()> OnShow() { return m_onShow; }
    EventSink<void()> OnHide() { return m_onHide; }

    static void Describe(TypeDescriptor<RateBox>& d);

private:
    void Answer(Choice choice, bool postpone);

    // Editor-set: events before the first prompt, and before asking again after "later".
    int m_eventsBeforePrompt = 5;
    int m_eventsAfterLater = 10;
    std::string m_title;
    std::string m_message;
    std::string m_rateText;
    std::string m_laterText;
    std::string m_rejectText;
    bool m_showing = false;
    Event<void()> m_onShow;
    Event<void()> m_onHide;
};

} // namespace tw
