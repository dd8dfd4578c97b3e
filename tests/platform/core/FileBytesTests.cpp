/*
 * Checks that ReadFileBytes returns a file's exact bytes, and that an empty file gives an empty
 * vector while a missing file or a folder gives no value.
 */
#include "platform/core/FileBytes.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace tw
{
namespace
{

TEST(FileBytesTest, ReadsWholeFilesAndNothingFromWhatIsNotOne)
{
    test::TempDir dir;
    // Includes a zero and the bytes for line feed, carriage return and Ctrl-Z, which text handling
    // could alter or stop at.
    const std::vector<std::uint8_t> content = {'R', 'I', 'F', 'F', 0, 255, 10, 13, 26};
    {
        std::ofstream(dir.Path() / "bytes.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()),
                   static_cast<std::streamsize>(content.size()));
        std::ofstream(dir.Path() / "empty.bin", std::ios::binary);
    }
    EXPECT_EQ(ReadFileBytes(dir.Path() / "bytes.bin"), content) << "binary bytes, line ends and all";
    EXPECT_EQ(ReadFileBytes(dir.Path() / "empty.bin"), std::vector<std::uint8_t>{});
    EXPECT_EQ(ReadFileBytes(dir.Path() / "missing.bin"), std::nullopt);
    EXPECT_EQ(ReadFileBytes(dir.Path()), std::nullopt) << "a folder";
}

} // namespace
} // namespace tw
