/*
 * Checks that a replay survives a save and a load, and that bad input is refused with a message
 * naming its source and the reason. The first test writes a filled-in replay into a temporary
 * directory and compares what comes back. The second feeds broken texts straight to the parser,
 * then tries to load from a path that does not exist. Both test the returned value first and use
 * the error text to explain it.
 */
#include "game/Replay.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

TEST(Replay, RoundTripsThroughAFile)
{
    Replay replay;
    replay.level = "L01_01";
    // Steps rise from 240 to 420, since the parser refuses a list that goes back in time.
    replay.events = {{240, ReplayEvent::Action::Press, true, ""},
                     {300, ReplayEvent::Action::Release, true, ""},
                     {310, ReplayEvent::Action::Toggle, false, "Contraption/Flipper"},
                     {420, ReplayEvent::Action::Tap, false, ""}};
    replay.tutorial = "Power";
    replay.result = ReplayResult{true, 12.345f, "Gold"};
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(replay.Save(dir.Path() / "a.replay", error)) << error;
    const auto back = Replay::Load(dir.Path() / "a.replay", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->level, "L01_01");
    EXPECT_EQ(back->events, replay.events);
    EXPECT_EQ(back->tutorial, "Power") << "the tutorial the run showed";
    ASSERT_TRUE(back->result);
    // The tolerance of 0.0001 is far below the 0.005 between 12.345 and 12.35, so a value kept
    // without rounding would fail here.
    EXPECT_NEAR(back->result->timeLeft, 12.35f, 1e-4f) << "time left is kept to hundredths";
    EXPECT_EQ(back->result->medal, "Gold");
}

TEST(Replay, RefusesDamagedOrForeignFilesWithAMessage)
{
    struct Case
    {
        const char* text;
        const char* expect;
    };
    // The second string is the fragment that shows which check refused the text. In the "back in
    // time" case both events are well formed and only their order, step 9 then step 3, is wrong.
    const Case cases[] = {
        {"not json", "not a replay"},
        {"[]", "not a replay"},
        {R"({"level": "L01_01", "events": []})", "no format version"},
        {R"({"format": 99, "level": "L01_01", "events": []})", "format 99"},
        {R"({"format": 1, "events": []})", "names no level"},
        {R"({"format": 1, "level": "L01_01"})", "no event list"},
        {R"({"format": 1, "level": "L", "events": [{"step": 5, "action": "press", "button": "Green"}]})",
         "Red or Blue"},
        {R"({"format": 1, "level": "L", "events": [{"step": 5, "action": "jump"}]})", "unknown action"},
        {R"({"format": 1, "level": "L", "events": [{"step": 5, "action": "toggle"}]})", "element"},
        {R"({"format": 1, "level": "L", "events": [{"step": 9, "action": "press", "button": "Red"},
            {"step": 3, "action": "release", "button": "Red"}]})",
         "back in time"},
        {R"({"format": 1, "level": "L", "events": [], "result": {"outcome": "maybe", "time_left": 1}})",
         "outcome"},
        {R"({"format": 1, "level": "L", "events": [], "tutorial": 3})", "tutorial"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_FALSE(Replay::Parse(c.text, "x.replay", error)) << c.text;
        // The name handed to Parse must lead the message, so a user can tell which replay was
        // refused.
        EXPECT_NE(error.find("x.replay: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(Replay::Load("/nonexistent/dir/a.replay", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

} // namespace
} // namespace tw
