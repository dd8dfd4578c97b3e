// A texture read from a file can give up its pixels once uploaded, and reads them again, the same,
// when another upload wants them; one whose file has gone or changed gives none, with one line.
#include "platform/render/PixelBuffer.h"
#include "platform/render/Texture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace tw
{
namespace
{

bool WriteImage(const std::filesystem::path& path, int width, int height)
{
    PixelBuffer image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i)
    {
        const auto v = static_cast<std::uint8_t>(i * 37);
        image.rgba.insert(image.rgba.end(), {v, static_cast<std::uint8_t>(255 - v), 9, 255});
    }
    return image.WritePng(path);
}

TEST(Texture, PixelsReleasedOnUploadComeBackFromTheFile)
{
    test::TempDir dir;
    const auto path = dir.Path() / "atlas.png";
    ASSERT_TRUE(WriteImage(path, 5, 3));

    const auto kept = Texture::Load(path);
    const auto released = Texture::Load(path);
    ASSERT_TRUE(kept && released);
    const std::vector<std::uint8_t> original = kept->Pixels();
    ASSERT_EQ(original.size(), 5u * 3u * 4u);
    released->ReleasePixelsAfterUpload();

    kept->Uploaded();
    released->Uploaded();
    EXPECT_TRUE(kept->HoldsPixels()) << "pixels go only when asked to";
    EXPECT_FALSE(released->HoldsPixels());
    EXPECT_EQ(released->Width(), 5);
    EXPECT_EQ(released->Height(), 3);
    const std::uint32_t version = released->Version();

    EXPECT_EQ(released->Pixels(), original) << "read again, rows in the same order";
    EXPECT_TRUE(released->HoldsPixels());
    EXPECT_EQ(released->Version(), version) << "the same image: nothing to upload anew";

    // Made in code, there is no file to read them from again: they stay.
    Texture made(1, 1, {1, 2, 3, 4});
    made.ReleasePixelsAfterUpload();
    made.Uploaded();
    EXPECT_TRUE(made.HoldsPixels());
    EXPECT_EQ(made.Pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST(Texture, AFileThatWentOrChangedSizeGivesNoPixelsAndOneLine)
{
    struct Case
    {
        const char* name;
        bool remove; // else rewritten at another size
        const char* said;
    };
    for (const Case c : {Case{"removed", true, "cannot open"}, Case{"resized", false, "changed size"}})
    {
        test::TempDir dir;
        const auto path = dir.Path() / "atlas.png";
        ASSERT_TRUE(WriteImage(path, 4, 4));
        const auto texture = Texture::Load(path);
        ASSERT_TRUE(texture);
        texture->ReleasePixelsAfterUpload();
        texture->Uploaded();
        if (c.remove)
        {
            std::filesystem::remove(path);
        }
        else
        {
            ASSERT_TRUE(WriteImage(path, 8, 2));
        }

        test::LogCapture log;
        EXPECT_TRUE(texture->Pixels().empty()) << c.name;
        EXPECT_TRUE(texture->Pixels().empty()) << c.name;
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.name;
        EXPECT_NE(log.Entries()[0].message.find(c.said), std::string::npos) << log.Entries()[0].message;
        EXPECT_EQ(texture->Width(), 4) << c.name;
    }
}

} // namespace
} // namespace tw
