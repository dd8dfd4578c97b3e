// A texture read from a file can give up its pixels once uploaded, and reads them again, the same,
// when another upload wants them; one whose file has gone or changed gives none, with one line. A
// raw image is read only when an upload wants it; a damaged one is refused with one line.
#include "platform/render/PixelBuffer.h"
#include "platform/render/Texture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace tw
{
namespace
{

// The first byte of pixel i is i * 37 kept to eight bits, so pixel 7 gets 259 - 256 = 3. As 37 is
// odd, no two of the first 256 pixels share a colour, and swapped rows or columns show up in a
// comparison.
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

    // Two textures of the same file: one is never asked to release and supplies the expected
    // bytes, the other goes through release and re-read.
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
    // Taken after the upload, so the comparison below covers only the re-read.
    const std::uint32_t version = released->Version();

    // Asking for the pixels is what brings them back, so this call has to come before the check
    // that they are held again.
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
    // 4x4 and 8x2 both make 16 pixels, or 64 bytes, so a check on the byte count alone would miss
    // the resized file; width and height themselves must be compared.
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

        // Capture starts once the file has been changed, so only what Pixels() logs is counted. It
        // is asked twice, and the count of one shows that the second failure stays silent.
        test::LogCapture log;
        EXPECT_TRUE(texture->Pixels().empty()) << c.name;
        EXPECT_TRUE(texture->Pixels().empty()) << c.name;
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.name;
        EXPECT_NE(log.Entries()[0].message.find(c.said), std::string::npos) << log.Entries()[0].message;
        EXPECT_EQ(texture->Width(), 4) << c.name;
    }
}

// The raw form of the image WriteImage draws: the same pixels, rows bottom-up.
bool WriteRaw(const std::filesystem::path& path, const Texture& from, std::size_t cut = 0)
{
    // The header takes 16 bytes: 8 of magic, then width and height as four bytes each, lowest byte
    // first, so a width of 6 is written 6, 0, 0, 0.
    std::string bytes(Texture::RAW_MAGIC, 8);
    for (const int value : {from.Width(), from.Height()})
    {
        for (int shift = 0; shift < 32; shift += 8)
        {
            bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xff));
        }
    }
    bytes.append(from.Pixels().begin(), from.Pixels().end());
    // cut may not exceed the whole size, or the unsigned subtraction wraps round to a huge length.
    bytes.resize(bytes.size() - cut);
    // The unnamed stream closes at the end of this statement, so file_size below sees all the
    // bytes.
    std::ofstream(path, std::ios::binary) << bytes;
    return std::filesystem::file_size(path) == bytes.size();
}

TEST(Texture, ARawImageReadsOnlyItsSizeUntilAnUploadWantsThePixels)
{
    test::TempDir dir;
    ASSERT_TRUE(WriteImage(dir.Path() / "atlas.png", 6, 4));
    const auto png = Texture::Load(dir.Path() / "atlas.png");
    ASSERT_TRUE(png);
    const auto path = dir.Path() / (std::string("atlas") + Texture::RAW_EXTENSION);
    ASSERT_TRUE(WriteRaw(path, *png));

    const auto raw = Texture::Load(path);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->Width(), 6);
    EXPECT_EQ(raw->Height(), 4);
    // Must be checked before Pixels() is called, since that call does the reading.
    EXPECT_FALSE(raw->HoldsPixels());
    EXPECT_EQ(raw->Pixels(), png->Pixels());
    raw->Uploaded();
    EXPECT_FALSE(raw->HoldsPixels()) << "a raw image is always one read away";
    EXPECT_EQ(raw->Pixels(), png->Pixels());
}

TEST(Texture, ADamagedRawImageIsRefusedWithOneLine)
{
    test::TempDir dir;
    ASSERT_TRUE(WriteImage(dir.Path() / "atlas.png", 3, 3));
    const auto png = Texture::Load(dir.Path() / "atlas.png");
    ASSERT_TRUE(png);
    struct Case
    {
        const char* name;
        std::size_t cut; // bytes cut from the end
        bool badMagic;
        const char* said;
    };
    // A 3x3 image is 16 + 36 = 52 bytes. "short" keeps 47, a full header with too few pixels;
    // "headless" keeps its length but loses the magic; "empty" cuts all 52.
    for (const Case c : {Case{"short", 5, false, "does not match"}, Case{"headless", 0, true, "no header"},
                         Case{"empty", 3 * 3 * 4 + 16, false, "no header"}})
    {
        const auto path = dir.Path() / (std::string(c.name) + Texture::RAW_EXTENSION);
        ASSERT_TRUE(WriteRaw(path, *png, c.cut));
        if (c.badMagic)
        {
            // Opening for both in and out keeps the existing contents; out alone would truncate
            // the file, leaving only these 8 bytes.
            std::fstream(path, std::ios::in | std::ios::out | std::ios::binary).write("PNGRGBA1", 8);
        }
        test::LogCapture log;
        EXPECT_EQ(Texture::Load(path), nullptr) << c.name;
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.name;
        EXPECT_NE(log.Entries()[0].message.find(c.said), std::string::npos) << log.Entries()[0].message;
    }
}

} // namespace
} // namespace tw
