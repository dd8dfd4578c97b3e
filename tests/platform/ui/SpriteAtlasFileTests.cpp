// The generated UI atlas ships twice: raw for the game, which uploads it without decoding, and as
// a PNG for people and as the fallback. Both must hold the same image.
#include "platform/render/Texture.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/ui/SpriteAtlas.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

TEST(SpriteAtlasFiles, TheRawAtlasHoldsThePngsPixels)
{
    const auto raw = AssetDatabase::Instance().Locate("UI/Sprites", Texture::RAW_EXTENSION);
    const auto png = AssetDatabase::Instance().Locate("UI/Sprites", ".png");
    const auto json = AssetDatabase::Instance().Locate("UI/Sprites", ".json");
    ASSERT_TRUE(raw && png && json) << "the asset build draws UI/Sprites.rgba, .png and .json";
    const auto fromRaw = Texture::Load(*raw);
    const auto fromPng = Texture::Load(*png);
    ASSERT_TRUE(fromRaw && fromPng);
    EXPECT_EQ(fromRaw->Width(), fromPng->Width());
    EXPECT_EQ(fromRaw->Height(), fromPng->Height());
    EXPECT_TRUE(fromRaw->Pixels() == fromPng->Pixels()) << "the same image, rows in the same order";

    const auto atlas = SpriteAtlas::Load(*json, *raw);
    ASSERT_TRUE(atlas);
    EXPECT_GT(atlas->Count(), 10u);
}

} // namespace
} // namespace tw
