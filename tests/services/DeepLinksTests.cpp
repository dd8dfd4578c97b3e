/*
 * Checks how a link is cut into parts and how a single handler keeps the latest one pending.
 * SplitLink lowers ASCII letters, removes the scheme and cuts at each slash. Create takes the
 * launch link as the first pending one; links delivered later replace it until MarkLinkAsProcessed
 * clears it. Empty and over-long links are refused and change nothing. The launch link is static,
 * so it has to be set before Create and cleared around each test.
 */
#include "platform/core/World.h"
#include "platform/services/DeepLinkDelivery.h"
#include "services/DeepLinks.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw
{
namespace
{

using Parts = std::vector<std::string>;

constexpr const char* SCHEME = "tumbleworks";

class DeepLinksTest : public ::testing::Test
{
protected:
    // Cleared on both sides, because the launch link outlives the world and a leftover would show
    // up as a pending link in another test.
    void SetUp() override { DeepLinkDelivery::SetLaunchLink(""); }
    void TearDown() override { DeepLinkDelivery::SetLaunchLink(""); }

    static DeepLinks* CreateQuietly()
    {
        DeepLinks::Create(SCHEME);
        // Fetched after Create on purpose: asking for the instance earlier logs an error, and one
        // test counts errors.
        return DeepLinks::Instance();
    }

    // Declared before the world and so destroyed after it, which keeps the capture alive while the
    // world is torn down.
    test::LogCapture log;
    World world;
};

TEST_F(DeepLinksTest, SplitsLinksAsBytesWithoutInterpretingThem)
{
    struct Case
    {
        std::string rule;
        std::string link;
        Parts parts;
    };
    const std::string longTail(DeepLinks::MAX_LINK_LENGTH - std::string("tumbleworks://").size(), 'x');
    const std::vector<Case> cases = {
        {"the event link", "tumbleworks://event/ar", {"event", "ar"}},
        {"upper case is lowered, scheme included", "TumbleWorks://EVENT/AR", {"event", "ar"}},
        {"a trailing slash gives an empty last part", "tumbleworks://event/ar/", {"event", "ar", ""}},
        {"the scheme alone gives one empty part", "tumbleworks://", {""}},
        {"no scheme: nothing is removed", "event/ar", {"event", "ar"}},
        {"a wrong scheme stays in the parts", "http://evil.example/x", {"http:", "", "evil.example", "x"}},
        {"\"://\" alone is split like any text", "://", {":", "", ""}},
        {"only slashes", "///", {"", "", "", ""}},
        {"every occurrence of the scheme is removed",
         "tumbleworks://event/tumbleworks://ar",
         {"event", "ar"}},
        {"removal is one pass", "tumbletumbleworks://works://x", {"tumbleworks:", "", "x"}},
        {"dot segments are kept verbatim", "tumbleworks://../../etc/passwd", {"..", "..", "etc", "passwd"}},
        {"percent escapes are not decoded", "tumbleworks://a%2Fb/%2E%2E", {"a%2fb", "%2e%2e"}},
        {"control characters and NULs are kept",
         std::string("tumbleworks://a\nb/\x01\0c", 21),
         {"a\nb", std::string("\x01\0c", 3)}},
        {"only ASCII letters are lowered",
         "tumbleworks://\xC3\x89V\xC3\x89NEMENT/\xC3\x9F",
         {"\xC3\x89v\xC3\x89nement", "\xC3\x9F"}},
        {"invalid UTF-8 passes through", "tumbleworks://\xFF\xFE/A", {"\xFF\xFE", "a"}},
        {"a link of the maximum length is accepted", "tumbleworks://" + longTail, {longTail}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rule);
        // The old entry must be gone afterwards, which shows that a successful split replaces the
        // output instead of adding to it.
        Parts parts = {"untouched"};
        ASSERT_TRUE(DeepLinks::SplitLink(c.link, SCHEME, parts));
        EXPECT_EQ(parts, c.parts);
    }
}

TEST_F(DeepLinksTest, EmptyAndOverlongLinksAreIgnored)
{
    // Here the entry must survive: a refused link leaves the caller's parts as they were.
    Parts parts = {"untouched"};
    EXPECT_FALSE(DeepLinks::SplitLink("", SCHEME, parts));
    EXPECT_FALSE(DeepLinks::SplitLink(std::string(DeepLinks::MAX_LINK_LENGTH + 1, 'a'), SCHEME, parts));
    EXPECT_EQ(parts, Parts{"untouched"});

    DeepLinks* links = CreateQuietly();
    links->DebugTrigger("tumbleworks://event/ar");
    links->DebugTrigger("");
    ASSERT_NE(links->Link(), nullptr) << "an empty link leaves the pending one";
    // If it were not refused for its length first, this link would split into one empty part more
    // than it has slashes.
    links->DebugTrigger("tumbleworks://" + std::string(4 * DeepLinks::MAX_LINK_LENGTH, '/'));
    ASSERT_NE(links->Link(), nullptr);
    EXPECT_EQ(*links->Link(), (Parts{"event", "ar"})) << "an over-long link leaves the pending one";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ignored a link of"));
}

TEST_F(DeepLinksTest, InstanceBeforeCreateLogsAndYieldsNone)
{
    EXPECT_EQ(DeepLinks::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Must call DeepLinks::Create before accessing the instance"));
}

TEST_F(DeepLinksTest, CreateMakesOnePersistentHandler)
{
    DeepLinks* links = CreateQuietly();
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->GetGameObject().Name(), "DeepLinks");
    EXPECT_EQ(links->GetGameObject().SceneHandle(), World::DONT_DESTROY_ON_LOAD_SCENE);
    EXPECT_EQ(links->AppScheme(), SCHEME);
    EXPECT_EQ(links->Link(), nullptr) << "a normal launch leaves nothing pending";

    // A different scheme is passed so that a second handler, or a changed first one, would be
    // noticed.
    DeepLinks::Create("other");
    EXPECT_EQ(DeepLinks::Instance(), links);
    EXPECT_EQ(links->AppScheme(), SCHEME) << "a second Create changes nothing";
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(DeepLinksTest, TheLaunchingLinkIsPendingFromTheStart)
{
    // Has to come before Create, which is when the launch link becomes pending.
    DeepLinks::SetLaunchLink("tumbleworks://event/ar");
    DeepLinks* links = CreateQuietly();
    ASSERT_NE(links->Link(), nullptr);
    EXPECT_EQ(*links->Link(), (Parts{"event", "ar"}));
}

TEST_F(DeepLinksTest, DeliveredLinksReplaceThePendingOneUntilProcessed)
{
    DeepLinks::SetLaunchLink("tumbleworks://first");
    DeepLinks* links = CreateQuietly();
    // There is no queue: the first link is still unprocessed here and is simply lost.
    DeepLinkDelivery::Deliver("tumbleworks://second/link");
    ASSERT_NE(links->Link(), nullptr);
    EXPECT_EQ(*links->Link(), (Parts{"second", "link"}));

    links->MarkLinkAsProcessed();
    EXPECT_EQ(links->Link(), nullptr);
    // After processing, neither the launch link nor the second one may come back.
    DeepLinkDelivery::Deliver("");
    EXPECT_EQ(links->Link(), nullptr) << "an empty delivery brings nothing back";
}

TEST_F(DeepLinksTest, ADestroyedHandlerNoLongerListens)
{
    DeepLinks* links = CreateQuietly();
    world.DestroyImmediate(&links->GetGameObject());
    DeepLinkDelivery::Deliver("tumbleworks://event/ar"); // must not reach the destroyed handler
    EXPECT_EQ(DeepLinks::Instance(), nullptr);
}

} // namespace
} // namespace tw
