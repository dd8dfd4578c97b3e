// The rating prompt's own rules: when it asks, what each answer does, and that the answers last.
#include "platform/core/World.h"
#include "platform/services/RateBox.h"
#include "platform/store/SettingsStore.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

// Counts the show and hide signals of all boxes a test makes. Each test gets a new SettingsStore
// because the box keeps its answer there, and the store is removed again afterwards so nothing
// carries over.
class RateBoxTest : public ::testing::Test
{
protected:
    void SetUp() override { SettingsStore::Install(std::make_unique<SettingsStore>()); }
    void TearDown() override { SettingsStore::Install(nullptr); }

    RateBox& Make()
    {
        RateBox* box = world.CreateObject("RatingPrompt")->AddComponent<RateBox>();
        m_connections.emplace_back(box->OnShow().Subscribe([this] { ++m_shown; }));
        m_connections.emplace_back(box->OnHide().Subscribe([this] { ++m_hidden; }));
        return *box;
    }
    void Count(RateBox& box, int events)
    {
        for (int i = 0; i < events; ++i)
        {
            box.CountEvent();
        }
    }

    World world;
    int m_shown = 0;
    int m_hidden = 0;
    // Declared last and so destroyed first, before the world and the counters that the handlers
    // use.
    std::vector<ScopedConnection> m_connections;
};

TEST_F(RateBoxTest, AsksAfterFiveEventsAndOnlyOnceAtATime)
{
    RateBox& box = Make();
    Count(box, 4);
    EXPECT_FALSE(box.ShowIfConditionsMet());
    box.CountEvent();
    EXPECT_TRUE(box.ShowIfConditionsMet());
    EXPECT_TRUE(box.Showing());
    EXPECT_FALSE(box.ShowIfConditionsMet()) << "a prompt on screen is not shown again";
    EXPECT_EQ(m_shown, 1);
}

TEST_F(RateBoxTest, LaterWaitsLongerAndTheFinalAnswersLast)
{
    struct Case
    {
        const char* rule;
        void (RateBox::*answer)();
        RateBox::Choice choice;
        bool asksAgain;
    };
    const Case cases[] = {
        {"later asks again after ten more events", &RateBox::Later, RateBox::Choice::None, true},
        {"rating is for good", &RateBox::Rate, RateBox::Choice::Rated, false},
        {"refusing is for good", &RateBox::Reject, RateBox::Choice::Rejected, false},
    };
    for (const Case& c : cases)
    {
        // A fresh store for each case, otherwise the Rated answer of the second case would keep
        // the third from asking at all.
        SettingsStore::Install(std::make_unique<SettingsStore>());
        RateBox& box = Make();
        Count(box, 5);
        ASSERT_TRUE(box.ShowIfConditionsMet()) << c.rule;
        // m_hidden adds up over the cases, so each one compares with the total before its own
        // answer.
        const int hidden = m_hidden;
        test::LogCapture log;
        (box.*c.answer)();
        EXPECT_FALSE(box.Showing()) << c.rule;
        EXPECT_EQ(m_hidden, hidden + 1) << c.rule;
        EXPECT_EQ(box.CurrentChoice(), c.choice) << c.rule;
        EXPECT_EQ(log.Contains(LogLevel::Info, "chose to rate"), c.choice == RateBox::Choice::Rated)
            << c.rule << ": rating only records the answer";

        RateBox& next = Make(); // the next run reads the same store
        // A box that had not seen the answer would ask after five events. After Later, nine events
        // still give no and the tenth gives yes, which shows that the longer wait was read from
        // the store; after the two final answers the tenth gives no as well.
        Count(next, 9);
        EXPECT_FALSE(next.ShowIfConditionsMet()) << c.rule;
        next.CountEvent();
        EXPECT_EQ(next.ShowIfConditionsMet(), c.asksAgain) << c.rule;
    }
}

TEST_F(RateBoxTest, AnswersWithoutAPromptOnScreenAreIgnored)
{
    RateBox& box = Make();
    // No prompt has been shown, so neither answer may be recorded; a stored Rated or Rejected here
    // would silence the prompt for good.
    box.Rate();
    box.Reject();
    EXPECT_EQ(box.CurrentChoice(), RateBox::Choice::None);
    EXPECT_EQ(m_hidden, 0);
}

} // namespace
} // namespace tw
