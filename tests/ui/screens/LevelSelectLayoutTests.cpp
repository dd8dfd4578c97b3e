// The level select drawn at phone (held upright) and desktop sizes: every text it shows fits its
// own box, and every box lies on the screen.
#include "LevelSelectWorld.h"
#include "platform/device/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UITreeQuery.h"

#include <gtest/gtest.h>
#include <vector>

namespace tw
{
namespace
{

constexpr float SLACK = 0.5f; // units

void ExpectEveryTextInsideItsBox(GameObject& screenObject, const GameObject& uiRoot)
{
    std::vector<Text*> texts;
    screenObject.GetComponentsInChildren(texts);
    int checked = 0;
    for (Text* text : texts)
    {
        if (text->Value().empty() || text->Alpha() <= 0.0f || !text->GetGameObject().ActiveInHierarchy())
        {
            continue;
        }
        const std::string path = UITreeQuery::PathOf(uiRoot, text->GetGameObject());
        const TextLayoutResult& layout = text->Layout();
        const RectTransform* rect = text->GetRectTransform();
        ASSERT_NE(rect, nullptr) << path;
        EXPECT_LE(layout.preferredWidth, rect->Width() + SLACK)
            << path << " \"" << text->Value() << "\" is wider than its box at size " << layout.fontSize;
        EXPECT_LE(layout.preferredHeight, rect->Height() + SLACK)
            << path << " \"" << text->Value() << "\" is taller than its box";
        const Rect world = rect->WorldRect();
        const bool pageText = path.find("/ScrollRoot/") != std::string::npos;
        if (!pageText || (world.y < static_cast<float>(Screen::Height()) && world.YMax() > 0.0f))
        {
            // Pages above the one shown lie off screen by design; everything else is on it.
            EXPECT_GE(world.x, -SLACK) << path << " leaves the screen on the left";
            EXPECT_LE(world.XMax(), static_cast<float>(Screen::Width()) + SLACK)
                << path << " leaves it on the right";
        }
        ++checked;
    }
    EXPECT_GT(checked, 10) << "the title, the continues count, the icons and the level names";
}

TEST(LevelSelectLayout, EveryTextFitsItsBoxOnAnUprightPhoneAndOnADesktop)
{
    struct Size
    {
        int width, height;
    };
    for (const Size size : {Size{390, 844}, Size{1280, 720}, Size{1024, 768}})
    {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        test::LevelSelectWorld w;
        Screen::SetSize(size.width, size.height);
        ASSERT_TRUE(w.Boot());
        w.ShowLevelSelect(GameData::SECTION::ORIGINAL, 2.5f); // past the entry and the idle wait
        ExpectEveryTextInsideItsBox(w.Screen()->GetGameObject(), w.Controller()->GetGameObject());
        w.ShowLevelSelect(GameData::SECTION::REALITY, 2.5f);
        ExpectEveryTextInsideItsBox(w.Screen()->GetGameObject(), w.Controller()->GetGameObject());
    }
}

} // namespace
} // namespace tw
