/*
 * Checks which data directory is chosen and that it is created on demand. The first test hands
 * Resolve a fake environment through a lookup callback, so the process's real variables play no
 * part. The second drives the shared Set and Get pair against a temporary directory, and ends by
 * setting an empty path so that the temporary one does not stay configured for later tests.
 */
#include "platform/core/DataDirectory.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace tw
{
namespace
{

struct ResolveCase
{
    const char* rule;
    std::filesystem::path explicitDir;
    std::map<std::string, std::string> env;
    std::filesystem::path expected;
};

TEST(DataDirectoryTest, ResolvesFlagThenXdgThenHome)
{
    const ResolveCase cases[] = {
        {"the --data-dir flag wins", "/flag", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/flag"},
        {"a relative --data-dir is used as given", "data", {{"HOME", "/home/u"}}, "data"},
        {"XDG_DATA_HOME comes before HOME",
         "",
         {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}},
         "/xdg/tumbleworks"},
        {"HOME is the fallback", "", {{"HOME", "/home/u"}}, "/home/u/.local/share/tumbleworks"},
        {"an empty XDG_DATA_HOME counts as unset",
         "",
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}},
         "/home/u/.local/share/tumbleworks"},
        {"a relative XDG_DATA_HOME is ignored",
         "",
         {{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/u"}},
         "/home/u/.local/share/tumbleworks"},
        {"nothing set gives no directory", "", {{"HOME", ""}}, ""},
    };
    for (const auto& c : cases)
    {
        // A key that is absent gives nullopt, while a key mapped to "" gives an optional holding
        // an empty string. The two ways of being unset therefore reach Resolve as different
        // inputs, and both must fall through to HOME.
        auto env = [&c](const char* name) -> std::optional<std::string>
        {
            auto it = c.env.find(name);
            return it != c.env.end() ? std::optional(it->second) : std::nullopt;
        };
        EXPECT_EQ(DataDirectory::Resolve(c.explicitDir, env), c.expected) << c.rule;
    }
}

TEST(DataDirectoryTest, GetCreatesTheDirectoryOrReportsOnce)
{
    test::TempDir temp;
    const auto nested = temp.Path() / "a" / "b";
    DataDirectory::Set(nested);
    EXPECT_EQ(DataDirectory::Get(), nested);
    EXPECT_TRUE(std::filesystem::is_directory(nested)) << "missing parents are created too";

    const auto blocker = temp.Path() / "file";
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before Set names a path beneath it.
    std::ofstream(blocker) << "x";
    test::LogCapture log;
    DataDirectory::Set(blocker / "sub");
    EXPECT_TRUE(DataDirectory::Get().empty()) << "a directory under a regular file cannot be made";
    EXPECT_TRUE(DataDirectory::Get().empty());
    EXPECT_EQ(log.Errors(), 1) << "the failure is logged once, not at every Get";
    EXPECT_TRUE(log.Contains(LogLevel::Error, (blocker / "sub").string()));

    DataDirectory::Set(temp.Path());
    EXPECT_EQ(DataDirectory::Get(), temp.Path()) << "Set resolves again";
    DataDirectory::Set({});
}

} // namespace
} // namespace tw
