// The game's own facts: the support address the info popup shows and the mail link made from it.
#include "DataTestSupport.h"
#include "data/GameInfoData.h"
#include "platform/scene/AssetDatabase.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tw::test
{
namespace
{

TEST(GameInfoData, OnlyPlainAddressesCountAsMailAddresses)
{
    struct Case
    {
        const char* address;
        bool plain;
    };
    // The false rows cover a missing or repeated @, a missing name or domain, a domain with no dot
    // or an empty label, and characters such as ?, & and %. In a mailto link ? opens the header
    // fields and & adds another, so an address holding them could add recipients or text.
    const Case cases[] = {
        {"support@tumbleworks.example", true},
        {"first.last+games@mail-host.example.org", true},
        {"a@b.co", true},
        {"", false},
        {"support", false},
        {"@tumbleworks.example", false},
        {"support@", false},
        {"support@localhost", false},
        {"sup@port@tumbleworks.example", false},
        {"support@tumbleworks..example", false},
        {"support@tumbleworks.example.", false},
        {"support@-tumbleworks.example", false},
        {"support@tumbleworks.example?cc=everyone@else.example", false},
        {"support@tumbleworks.example&body=hi", false},
        {"sup port@tumbleworks.example", false},
        {"support%0A@tumbleworks.example", false},
        {"support\n@tumbleworks.example", false},
        {"supp\xc3\xb6rt@tumbleworks.example", false},
        {"javascript:alert(1)//@x.example", false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GameInfoData::IsPlainMailAddress(c.address), c.plain) << '"' << c.address << '"';
    }
    // 250 letters and the ten characters after them make 260, so the length is the only thing
    // wrong with this address.
    EXPECT_FALSE(GameInfoData::IsPlainMailAddress(std::string(250, 'a') + "@b.example"))
        << "over 254 characters";
}

class GameInfoDataTest : public DataTest
{
};

TEST_F(GameInfoDataTest, TheShippedAssetGivesTheAddressAndAFixedLinkToIt)
{
    const std::shared_ptr<GameInfoData> info = GameInfoData::Load();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->SupportAddress(), "support@tumbleworks.example");
    EXPECT_EQ(info->SupportMailLink(), "mailto:support@tumbleworks.example?subject=Tumbleworks%20support");
}

TEST_F(GameInfoDataTest, AnAddressThatIsNotPlainMakesNoLinkAndOneLine)
{
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Game");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Load reads it.
    std::ofstream(dir.Path() / "Game" / "GameInfo.asset.json")
        << R"({ "type": "GameInfoData", "fields": { "m_supportAddress": "a@b.example?bcc=c@d.example" } })";
    AssetDatabase& assets = AssetDatabase::Instance();
    const std::vector<std::filesystem::path> savedRoots = assets.Roots();
    // The temporary root replaces the saved ones instead of joining them, so the asset written
    // above is the one found.
    assets.SetRoots({dir.Path()});
    assets.Clear();
    const std::shared_ptr<GameInfoData> info = GameInfoData::Load();
    // The roots go back before the first check. The shared pointer keeps the loaded object alive
    // for the checks below.
    assets.SetRoots(savedRoots);
    assets.Clear();
    // Capturing starts after the load, so the one error counted comes from the calls below and not
    // from reading the asset.
    LogCapture log;
    EXPECT_EQ(info->SupportAddress(), "a@b.example?bcc=c@d.example");
    EXPECT_EQ(info->SupportMailLink(), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a plain mail address")) << "one line says why";
    EXPECT_EQ(log.Errors(), 1);
}

} // namespace
} // namespace tw::test
