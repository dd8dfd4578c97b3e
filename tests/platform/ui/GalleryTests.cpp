/*
 * Builds the whole UI gallery on the fixture's canvas and checks that its texts have their glyphs,
 * draw something and fit in one batch. It then runs ten more frames and compares layout counts,
 * which guards against texts being laid out again without a change.
 */
#include "UIFixture.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIGallery.h"
#include "support/LogCapture.h"

namespace tw::test
{
namespace
{

using GalleryTest = UIFixture;

TEST_F(GalleryTest, EveryTextOfTheGalleryDrawsWithoutMissingGlyphsInOneBatch)
{
    LogCapture log;
    Screen::SetSize(1280, 720);
    // The reference equals the screen size, so the canvas scale is 1.
    m_canvas->GetGameObject().AddComponent<CanvasScaler>()->SetReferenceResolution({1280, 720});
    const UIGallery* gallery = m_canvas->GetGameObject().AddComponent<UIGallery>();
    Frame();
    Frame();
    const std::vector<Text*> texts = m_canvas->GetGameObject().GetComponentsInChildren<Text>();
    // An assertion, because the loops below would pass without checking anything if the list were
    // empty.
    ASSERT_GE(texts.size(), 11u + 5u) << "eleven language lines and the headings";
    for (Text* text : texts)
    {
        EXPECT_EQ(text->MissingGlyphs(), 0) << text->GetGameObject().Name() << ": " << text->Value();
        EXPECT_GT(text->Layout().quads.size(), 0u) << text->GetGameObject().Name() << " draws nothing";
    }
    EXPECT_EQ(m_ui->LastStats().batches, 1) << "one atlas of sprites, one of glyphs: one draw call";

    // Steady state: only the clock, whose text changes every frame, is laid out again.
    std::vector<int> layouts;
    // Counts are stored in the order of texts, so the same index pairs them up later.
    for (const Text* text : texts)
    {
        layouts.push_back(text->LayoutCount());
    }
    const std::string before = gallery->Clock()->Value();
    for (int i = 0; i < 10; ++i)
    {
        Frame();
    }
    EXPECT_NE(gallery->Clock()->Value(), before);
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        const int extra = texts[i]->LayoutCount() - layouts[i];
        if (texts[i] == gallery->Clock())
        {
            EXPECT_EQ(extra, 10) << "the clock lays out once per change";
        }
        else
        {
            EXPECT_EQ(extra, 0) << texts[i]->GetGameObject().Name() << " was laid out again unchanged";
        }
    }
}

} // namespace
} // namespace tw::test
