// The event panel over the running game: a link that arrives while the game runs shows it when
// the player comes back to the game, and only then.
#include "LevelSelectWorld.h"
#include "platform/services/DeepLinkDelivery.h"
#include "services/DeepLinks.h"
#include "ui/screens/EventFocusPanel.h"

#include <gtest/gtest.h>
#include <string>

namespace tw
{
namespace
{

TEST(EventFocusPanel, ComingBackWithAPendingLinkShowsThePanelAndComingBackWithoutOneDoesNot)
{
    enum class Return
    {
        Focus,  // the window gains focus again
        Resume, // the application comes back from a pause
    };
    struct Case
    {
        Return how;
        bool linkPending;
    };
    for (const Case& c : {Case{Return::Focus, true}, Case{Return::Focus, false}, Case{Return::Resume, true},
                          Case{Return::Resume, false}})
    {
        SCOPED_TRACE(::testing::Message() << (c.how == Return::Focus ? "focus" : "resume")
                                          << (c.linkPending ? " with a link" : " without a link"));
        test::LevelSelectWorld w;
        ASSERT_TRUE(w.Boot());
        auto* panel = w.ui.world.FindFirstObjectOfType<EventFocusPanel>(true);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(DeepLinks::Instance(), nullptr);
        EXPECT_FALSE(panel->Shown());

        if (c.linkPending)
        {
            DeepLinkDelivery::Deliver("tumbleworks://event/ar");
            w.Run(0.2f);
            EXPECT_FALSE(panel->Shown()) << "the link waits until the player comes back";
        }
        if (c.how == Return::Focus)
        {
            w.ui.world.SendApplicationFocus(false);
            w.ui.world.SendApplicationFocus(true);
        }
        else
        {
            w.ui.world.SendApplicationPause(true);
            w.ui.world.SendApplicationPause(false);
        }
        w.Run(0.2f);
        EXPECT_EQ(panel->Shown(), c.linkPending);
        EXPECT_EQ(DeepLinks::Instance()->Link(), nullptr) << "a shown panel has used the link up";
        EXPECT_EQ(w.Controller()->CurrentScreen(), UIController::ScreenType::SectionSelect)
            << "over the screen that was open";

        // Once it has been shown, coming back again brings no second panel.
        panel->Hide();
        w.ui.world.SendApplicationFocus(true);
        EXPECT_FALSE(panel->Shown());
    }
}

} // namespace
} // namespace tw
