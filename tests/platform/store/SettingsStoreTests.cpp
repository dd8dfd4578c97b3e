/*
 * Exercises the settings store through its public interface: typed values, deletion, saving,
 * recovery from damage, and the shared current store. Most tests write through one store and then
 * open a second on the same path, because only a fresh store shows what really reached the disk.
 * Scopes, resets and temporaries decide when a store is destroyed, and destruction itself saves,
 * so their order matters. Two tests fork a child and kill it, which is the way to end a store
 * without its destructor running.
 */
#include "platform/store/SettingsStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <variant>

namespace tw
{
namespace
{

using Value = std::variant<int, float, std::string>;

// None of the round-trip cases stores any of these three values, so a getter that returns one must
// have fallen back to its default.
constexpr int INT_SENTINEL = 424242;
constexpr float FLOAT_SENTINEL = 4.5f;
const std::string STRING_SENTINEL = "<default>";

// Comparing bits tells -0.0 from 0.0, which == would call equal. NaN needs its own test because it
// compares unequal even to itself; any two NaNs count as the same here, whatever their payload
// bits.
bool SameFloat(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// The setter follows from the alternative the variant holds, not from the number, so 3.0f goes
// through SetFloat and must not come back as an int.
void Set(SettingsStore& store, const std::string& key, const Value& value)
{
    if (const int* i = std::get_if<int>(&value))
    {
        store.SetInt(key, *i);
    }
    else if (const float* f = std::get_if<float>(&value))
    {
        store.SetFloat(key, *f);
    }
    else
    {
        store.SetString(key, std::get<std::string>(value));
    }
}

// The key holds exactly `value`: its own getter returns it and the other two return their default.
void ExpectHolds(const SettingsStore& store, const std::string& key, const Value& value, const char* rule)
{
    EXPECT_TRUE(store.HasKey(key)) << rule;
    const int* i = std::get_if<int>(&value);
    const float* f = std::get_if<float>(&value);
    const std::string* s = std::get_if<std::string>(&value);
    // The pointer is null unless the value is an int, so for a float or string this line expects
    // the default. The next two lines do the same for their types, which shows that stored values
    // are not converted between types.
    EXPECT_EQ(store.GetInt(key, INT_SENTINEL), i != nullptr ? *i : INT_SENTINEL) << rule;
    EXPECT_TRUE(SameFloat(store.GetFloat(key, FLOAT_SENTINEL), f != nullptr ? *f : FLOAT_SENTINEL)) << rule;
    EXPECT_EQ(store.GetString(key, STRING_SENTINEL), s != nullptr ? *s : STRING_SENTINEL) << rule;
}

class SettingsStoreTest : public ::testing::Test
{
protected:
    // Each call opens a separate store on the same file, even while another store is still open on
    // it.
    std::unique_ptr<SettingsStore> OpenStore() { return SettingsStore::Open(m_path); }

    test::TempDir m_temp;
    // Built from m_temp, so it must stay declared after it: members are initialised in declaration
    // order.
    std::filesystem::path m_path = m_temp.Path() / SettingsStore::FILE_NAME;
};

struct RoundTripCase
{
    const char* rule;
    std::string key;
    Value value;
};

// The strings with embedded NULs are built with an explicit length of 3, since a plain literal
// would end at the first NUL. The long one is 1 << 20 = 1048576 characters.
const RoundTripCase ROUND_TRIPS[] = {
    {"a small int", "NUM_CONTINUES", 3},
    {"the smallest int", "min", std::numeric_limits<int>::min()},
    {"the largest int", "max", std::numeric_limits<int>::max()},
    {"a negative float", "MusicVolume", -80.0f},
    {"a float that is not a round decimal", "tenth", 0.1f},
    {"a whole float stays a float, not an int", "whole", 3.0f},
    {"negative zero keeps its sign", "negZero", -0.0f},
    {"infinity", "inf", std::numeric_limits<float>::infinity()},
    {"NaN", "nan", std::numeric_limits<float>::quiet_NaN()},
    {"the smallest subnormal", "tiny", std::numeric_limits<float>::denorm_min()},
    {"a string", "NextTutorial", std::string("RedButton")},
    {"the empty string", "emptyValue", std::string()},
    {"UTF-8 key and value", "名前", std::string("ünïcödé ✓")},
    {"embedded NULs", std::string("a\0b", 3), std::string("x\0y", 3)},
    {"SQL in key and value is plain text", "'); DROP TABLE settings; --", std::string("' OR 1=1 --")},
    {"the empty key (a level without an id)", "", 725},
    {"a long string", "long", std::string(1 << 20, 'v')},
};

TEST_F(SettingsStoreTest, EveryTypeRoundTripsInMemoryAndThroughTheFile)
{
    {
        // The inner block destroys this store before the file is opened again, so the second loop
        // can only see what was saved.
        auto store = OpenStore();
        ASSERT_TRUE(store->IsFileBacked());
        for (const auto& c : ROUND_TRIPS)
        {
            Set(*store, c.key, c.value);
            ExpectHolds(*store, c.key, c.value, c.rule);
        }
        ASSERT_TRUE(store->Save());
        EXPECT_FALSE(store->HasUnsavedChanges());
    }
    // Capturing starts after the first store is gone, so the count covers the reopening alone.
    test::LogCapture log;
    auto reopened = OpenStore();
    for (const auto& c : ROUND_TRIPS)
    {
        ExpectHolds(*reopened, c.key, c.value, c.rule);
    }
    EXPECT_FALSE(reopened->HasKey("absent"));
    EXPECT_EQ(reopened->GetInt("absent", 9), 9);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(SettingsStoreTest, SettingAnotherTypeReplacesTheValue)
{
    {
        auto store = OpenStore();
        store->SetInt("LOW_POWER", 1);
        store->SetString("LOW_POWER", "on");
        ExpectHolds(*store, "LOW_POWER", std::string("on"), "the string replaced the int");
        store->SetFloat("LOW_POWER", 1.0f);
        ASSERT_TRUE(store->Save());
    }
    // The temporary store lives until the end of the full expression, so the reference passed to
    // ExpectHolds stays valid throughout the call.
    ExpectHolds(*OpenStore(), "LOW_POWER", 1.0f, "only the last type is stored");
}

TEST_F(SettingsStoreTest, DeletionsReachTheFileOnlyAtSave)
{
    auto store = OpenStore();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetString("c", "three");
    ASSERT_TRUE(store->Save());

    store->DeleteKey("a");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", -1), -1);
    // The second store opens the file while the first still holds its pending delete, and so sees
    // the state of the last Save.
    EXPECT_TRUE(OpenStore()->HasKey("a")) << "a delete is not on disk before Save";
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(OpenStore()->HasKey("a"));
    EXPECT_TRUE(OpenStore()->HasKey("b"));

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_TRUE(store->HasUnsavedChanges());
    EXPECT_TRUE(OpenStore()->HasKey("b")) << "DeleteAll is not on disk before Save";
    // Set after DeleteAll but before Save, so both are pending together. Saving must apply the
    // wipe first and the new value after it, or this key would be lost too.
    store->SetInt("NUM_CONTINUES", 2);
    ASSERT_TRUE(store->Save());
    store.reset();

    auto reopened = OpenStore();
    EXPECT_FALSE(reopened->HasKey("b"));
    EXPECT_FALSE(reopened->HasKey("c"));
    // The default of 3 differs from the stored 2, so a missing key would fail the check.
    EXPECT_EQ(reopened->GetInt("NUM_CONTINUES", 3), 2) << "a key set after DeleteAll survives it";
}

TEST_F(SettingsStoreTest, DestructionSavesUnsavedChanges)
{
    // The temporary store is destroyed at the end of this statement, and its destructor does the
    // save. The next line then opens the file anew.
    OpenStore()->SetFloat("SFXVolume", -20.0f);
    EXPECT_EQ(OpenStore()->GetFloat("SFXVolume", 0.0f), -20.0f);
}

// Runs `body` in a child process and returns its wait status.
template <typename Body> int RunChild(Body body)
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        body();
        // _exit ends the child without running static destructors or returning into the test
        // runner, which would otherwise carry on with the remaining tests twice. Status 100 shows
        // that the body returned when it was expected to die.
        _exit(100);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST_F(SettingsStoreTest, KilledProcessKeepsExactlyItsLastSave)
{
    // The store is opened inside the child, so the parent holds no store on the file across the
    // fork.
    const int status = RunChild(
        [this]
        {
            auto store = OpenStore();
            store->SetInt("saved", 1);
            store->SetString("name", "kept");
            store->SetFloat("MusicVolume", -12.5f);
            if (!store->Save())
            {
                // An ordinary exit makes the WIFSIGNALED check in the parent fail, which reports
                // the failed save along with the status.
                _exit(1);
            }
            store->SetInt("saved", 2);
            store->SetInt("unsaved", 1);
            store->DeleteKey("name");
            // SIGKILL cannot be caught, so the store's destructor never runs. The new value of
            // "saved", the extra key and the delete of "name" must all be lost.
            raise(SIGKILL);
        });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    test::LogCapture log;
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("saved", 0), 1);
    EXPECT_EQ(store->GetString("name"), "kept");
    EXPECT_EQ(store->GetFloat("MusicVolume", 0.0f), -12.5f);
    EXPECT_FALSE(store->HasKey("unsaved"));
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(SettingsStoreTest, KillDuringSavesNeverLeavesHalfASave)
{
    constexpr int KEYS = 20;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        // The child sends one byte through this pipe after its first Save, and the parent blocks
        // until it arrives. Without it, a slow start could get the child killed before anything
        // was stored.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        if (pid == 0)
        {
            auto store = OpenStore();
            // The loop has no end; only the parent's kill stops it, at whatever point of a round
            // it has reached.
            for (int round = 1;; ++round)
            {
                // All 20 keys get the same round number, so a file that mixed two saves would show
                // two different numbers.
                for (int k = 0; k < KEYS; ++k)
                {
                    store->SetInt("k" + std::to_string(k), round);
                }
                store->Save();
                if (round == 1)
                {
                    const char byte = 1;
                    (void)!write(ready[1], &byte, 1);
                }
            }
        }
        close(ready[1]); // so the read below ends if the child dies early
        char byte = 0;
        const bool started = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        if (started)
        {
            // The waits are 5, 15 and 25 ms, so that the kills fall at different points of the
            // saving loop.
            std::this_thread::sleep_for(std::chrono::milliseconds(5 + 10 * attempt));
        }
        // Done before the assertion on `started`, because a failed ASSERT returns from the test at
        // once and would leave the child running.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        ASSERT_TRUE(started) << "the child finished its first save";

        auto store = OpenStore();
        const int first = store->GetInt("k0", 0);
        EXPECT_GE(first, 1) << "the first save completed before the kill";
        for (int k = 1; k < KEYS; ++k)
        {
            EXPECT_EQ(store->GetInt("k" + std::to_string(k), 0), first)
                << "every key comes from the same save";
        }
    }
}

struct DamageCase
{
    const char* rule;
    bool keepFirstPage; // damage the pages after the header instead of the whole file
    bool withWal;
};

// A fixed start value makes the bytes the same in every run, so a failure can be repeated. The
// unsigned arithmetic wraps modulo 2^32 by definition, and the top byte is taken because the low
// bits of such a generator repeat quickly. The first state is 87628868, which gives the byte 5.
std::string Garbage(size_t size)
{
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (char& c : bytes)
    {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

// Reads in binary mode so that no byte is altered. A file that cannot be opened gives an empty
// string, which then fails the comparisons with non-empty contents.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SettingsStoreTest, DamagedFileIsMovedAsideAndAFreshStoreWorks)
{
    const DamageCase cases[] = {
        {"garbage over the whole file", false, false},
        {"garbage over the whole file, with a stale WAL", false, true},
        {"garbage over every page after the header", true, false},
    };
    const auto corrupt = std::filesystem::path(m_path.string() + ".corrupt");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rule);
        // Each case starts without a settings file, but the ".corrupt" file of the case before
        // stays in place. The later comparison therefore also shows that a new damaged file
        // replaces an old one.
        std::filesystem::remove(m_path);
        {
            auto store = OpenStore();
            for (int i = 0; i < 200; ++i)
            {
                // 200 values of 100 characters are 20000 bytes of text, enough to spread over
                // several 4096-byte blocks.
                store->SetString("key" + std::to_string(i), std::string(100, 'x'));
            }
            ASSERT_TRUE(store->Save());
        }
        std::string damaged = ReadAll(m_path);
        // With only one block in the file, keeping the first 4096 bytes would leave nothing to
        // damage.
        ASSERT_GT(damaged.size(), 8192u);
        const std::string garbage = Garbage(damaged.size());
        const size_t keep = c.keepFirstPage ? 4096 : 0;
        // The same offset and length are used in both strings, so the file keeps its size and only
        // the bytes from `keep` onwards change.
        damaged.replace(keep, damaged.size() - keep, garbage, keep, damaged.size() - keep);
        std::ofstream(m_path, std::ios::binary | std::ios::trunc) << damaged;
        const std::string staleWal = Garbage(5000);
        if (c.withWal)
        {
            // Written after the first store has closed, so it is this file that the next Open
            // finds beside the database.
            std::ofstream(m_path.string() + "-wal", std::ios::binary) << staleWal;
        }

        test::LogCapture log;
        auto store = OpenStore();
        EXPECT_EQ(log.Errors(), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, m_path.string())) << "the error names the file";
        EXPECT_TRUE(store->IsFileBacked());
        EXPECT_FALSE(store->HasKey("key0"));
        EXPECT_EQ(ReadAll(corrupt), damaged) << "the damaged file is kept as it was";
        if (c.withWal)
        {
            EXPECT_EQ(ReadAll(m_path.string() + ".corrupt-wal"), staleWal) << "its WAL goes with it";
        }

        store->SetInt("fresh", 7);
        ASSERT_TRUE(store->Save());
        store.reset();
        EXPECT_EQ(OpenStore()->GetInt("fresh", 0), 7);
        // The capture still covers the second opening, so an unchanged count of 1 means that it
        // logged nothing.
        EXPECT_EQ(log.Errors(), 1) << "the fresh store opens cleanly";
    }
}

TEST_F(SettingsStoreTest, UnusablePathFallsBackToMemory)
{
    // The first path is an existing directory and the second lies in a directory that does not
    // exist, so neither can be opened as a file.
    const std::filesystem::path cases[] = {
        m_temp.Path() / "adirectory",
        m_temp.Path() / "missing" / "settings.db",
    };
    std::filesystem::create_directory(cases[0]);
    for (const auto& path : cases)
    {
        test::LogCapture log;
        auto store = SettingsStore::Open(path);
        EXPECT_EQ(log.Errors(), 1) << path;
        EXPECT_TRUE(log.Contains(LogLevel::Error, path.string())) << path;
        EXPECT_FALSE(store->IsFileBacked()) << path;
        store->SetInt("x", 1);
        EXPECT_EQ(store->GetInt("x", 0), 1) << path;
        // With no file behind it, saving still reports success, so callers need no special case
        // for the fallback.
        EXPECT_TRUE(store->Save()) << path;
    }
    EXPECT_TRUE(std::filesystem::is_directory(cases[0])) << "a directory is never moved aside";
    EXPECT_FALSE(std::filesystem::exists(cases[0].string() + ".corrupt"));
}

TEST_F(SettingsStoreTest, CurrentIsTheInstalledStoreOrAnInMemoryDefault)
{
    // Clears whatever store is installed, so the test starts from the in-memory default.
    SettingsStore::Install(nullptr);
    EXPECT_FALSE(SettingsStore::Current().IsFileBacked());
    SettingsStore::Current().SetInt("SkipSplash", 1);
    EXPECT_EQ(SettingsStore::Current().GetInt("SkipSplash"), 1);

    auto file = OpenStore();
    // The address is taken before the move, which leaves `file` null.
    SettingsStore* installed = file.get();
    SettingsStore::Install(std::move(file));
    EXPECT_EQ(&SettingsStore::Current(), installed);
    EXPECT_FALSE(SettingsStore::Current().HasKey("SkipSplash"));
    SettingsStore::Current().SetInt("EQ_DEVICE", 4);

    // Installing null gives up the file store and returns to the in-memory default. The value set
    // just above was never saved explicitly, so the last check depends on the replacement saving
    // it.
    SettingsStore::Install(nullptr);
    EXPECT_FALSE(SettingsStore::Current().IsFileBacked());
    EXPECT_FALSE(SettingsStore::Current().HasKey("EQ_DEVICE"));
    EXPECT_EQ(OpenStore()->GetInt("EQ_DEVICE", 12), 4) << "replacing a store saves its changes";
}

} // namespace
} // namespace tw
