// The info popup in the booted game: the support address written out, and the button's mail link.
#include "LevelSelectWorld.h"
#include "platform/device/SystemShell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/screens/InfoPopup.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw
{
namespace
{

TEST(InfoPopup, ShowsTheSupportAddressAndItsButtonOpensTheFixedMailLink)
{
    test::LevelSelectWorld w;
    ASSERT_TRUE(w.Boot());
    ASSERT_NE(w.Controller()->GetPopups(), nullptr);
    auto* popup = dynamic_cast<InfoPopup*>(w.Controller()->GetPopups()->FindPopup(Popups::Type::Info));
    ASSERT_NE(popup, nullptr);
    const Transform& root = popup->GetGameObject().GetTransform();
    const Transform* address = root.Find("Panel/SupportAddress");
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->GetGameObject().GetComponent<Text>()->Value(), "support@tumbleworks.example");

    std::vector<std::string> opened;
    // The handler takes the place of really opening a link: it records the address and returns
    // true to report it as handled.
    SystemShell::SetUrlHandler(
        [&opened](std::string_view url)
        {
            opened.emplace_back(url);
            return true;
        });
    const Transform* support = root.Find("Panel/Support");
    ASSERT_NE(support, nullptr);
    w.Controller()->GetPopups()->Show(Popups::Type::Info, 0.1f, {});
    // Half a second of frames passes before the press, so the button is used on a popup that is
    // already showing.
    w.Run(0.5f);
    ASSERT_TRUE(popup->IsShowing());
    support->GetGameObject().GetComponent<Button>()->Press();
    // The handler holds a reference to the local vector, so it is removed before that vector goes
    // out of scope.
    SystemShell::Reset();
    // Comparing the whole list also proves that one press opens exactly one link. The %20 is the
    // encoded space in the subject.
    EXPECT_EQ(opened,
              std::vector<std::string>{"mailto:support@tumbleworks.example?subject=Tumbleworks%20support"});
}

} // namespace
} // namespace tw
