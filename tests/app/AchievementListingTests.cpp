// `tumbleworks --achievements` and `--record-video`: parsing, and the listing read from the data
// folder's store.
#include "app/AchievementListing.h"
#include "app/CommandLine.h"
#include "platform/store/AchievementTable.h"
#include "platform/store/SettingsStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace tw
{
namespace
{

// A flag that takes a value is refused both when it comes last with nothing after it and when its
// value is the empty string. The parser reports this through the result's error text, so a bad
// line can be checked without catching anything.
TEST(ServiceFlags, AchievementsAndRecordVideoAreUnderstood)
{
    const auto r = ParseCommandLine({"--achievements", "--record-video", "run.mp4", "--replay", "a.replay"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.achievements);
    EXPECT_EQ(r.options.recordVideo, "run.mp4");
    EXPECT_FALSE(ParseCommandLine({"--record-video"}).error.empty());
    EXPECT_FALSE(ParseCommandLine({"--record-video", ""}).error.empty());
    // Both flags are valid alone and the pair is refused. The clash is found although --headless
    // comes second, and "renderer" in the message shows it was refused for this reason.
    EXPECT_NE(ParseCommandLine({"--record-video", "a.mp4", "--headless"}).error.find("renderer"),
              std::string::npos)
        << "a clip needs rendered frames";
}

// PrintAchievements writes to a FILE*, so its output goes through a temporary file. Without the
// rewind the read would start at the end and return nothing. A line longer than 255 characters
// arrives in pieces and is joined again by the appending.
std::string List(const std::filesystem::path& store)
{
    std::FILE* out = std::tmpfile();
    EXPECT_EQ(PrintAchievements(store, out), 0);
    std::rewind(out);
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), out) != nullptr)
    {
        text += buffer;
    }
    std::fclose(out);
    return text;
}

TEST(AchievementListing, OneLinePerAchievementInTheGamesOrder)
{
    test::TempDir temp;
    const auto path = temp.Path() / SettingsStore::FILE_NAME;
    {
        // The inner scope destroys this table before List opens the same path.
        auto table = AchievementTable::Open(path);
        table->Write({"FIRST_GOLD", 100.0, 1766620800});
        table->Write({"AREA_ONE", 60.0, 0});
        table->Write({"NOT_OURS", 100.0, 5});
    }
    test::LogCapture log;
    const std::string text = List(path);
    // Searching backwards from position 0 can match only at the start, so 0 means the text begins
    // with these two lines.
    EXPECT_EQ(text.rfind("achievement SPEEDSTER 0\nachievement JUST_IN_TIME 0\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nachievement AREA_ONE 60\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nachievement FIRST_GOLD 100\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("NOT_OURS"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NOT_OURS")) << "an unknown name is reported, not listed";
    // Counting newlines catches extra rows as well as lost ones: listing NOT_OURS too would give
    // 19.
    int lines = 0;
    for (char c : text)
    {
        lines += c == '\n' ? 1 : 0;
    }
    EXPECT_EQ(lines, 18);

    const std::string none = List(temp.Path() / "missing.db");
    EXPECT_EQ(none.find(" 100"), std::string::npos) << "no store: every achievement at 0";
    EXPECT_NE(none.find("achievement FIFTY_GOLDS 0\n"), std::string::npos) << none;
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "missing.db")) << "listing creates nothing";
}

} // namespace
} // namespace tw
