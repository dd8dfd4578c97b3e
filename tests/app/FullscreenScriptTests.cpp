// The fullscreen switch of the settings popup on the shipped game binary, in a window of a real
// (virtual) X display: the choice changes the window at once, is stored, and the next start with
// the same data folder opens the same way.
#include "platform/store/SettingsStore.h"
#include "support/GameBinaryRun.h"
#include "support/TempDir.h"

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using tw::test::GameBinaryRun;

// A virtual X display of WIDTH x HEIGHT for one test (Xvfb, on the first free display number),
// shut down when it goes. Display() is empty when Xvfb could not start.
class VirtualDisplay
{
public:
    static constexpr int WIDTH = 1024;
    static constexpr int HEIGHT = 768;

    VirtualDisplay()
    {
        int fds[2];
        if (pipe(fds) != 0)
        {
            return;
        }
        m_pid = fork();
        if (m_pid == 0)
        {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const std::string screen = std::to_string(WIDTH) + "x" + std::to_string(HEIGHT) + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes its display number once it accepts clients.
        char buffer[16] = {};
        const ssize_t n = m_pid > 0 ? read(fds[0], buffer, sizeof(buffer) - 1) : -1;
        close(fds[0]);
        if (n > 0)
        {
            m_display = ":" + std::string(buffer, static_cast<size_t>(n));
            m_display.erase(m_display.find_last_not_of("\n") + 1);
        }
    }
    ~VirtualDisplay()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& Display() const { return m_display; }
    GameBinaryRun::Environment Environment() const
    {
        return {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", m_display}};
    }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

struct Size
{
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Size& s)
{
    return out << s.width << "x" << s.height;
}

// The size in a PNG's header; 0x0 when the file is not a PNG.
Size PngSize(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof(header)) || header[1] != 'P' || header[2] != 'N')
    {
        return {};
    }
    auto word = [&header](int at)
    {
        return static_cast<int>(std::uint32_t{header[at]} << 24 | std::uint32_t{header[at + 1]} << 16 |
                                std::uint32_t{header[at + 2]} << 8 | std::uint32_t{header[at + 3]});
    };
    return {word(16), word(20)};
}

int StoredFullscreen(const tw::test::TempDir& dir)
{
    const auto store = tw::SettingsStore::Open(dir.Path() / "data" / tw::SettingsStore::FILE_NAME);
    return store->GetInt("FULLSCREEN", -1);
}

constexpr const char* TOGGLE = "SafeArea/Popups/Settings/Panel/Rows/Fullscreen/Toggle";

// To the settings popup, a shot of the window as it opened, the switch, a shot after it.
std::string SwitchScript(const std::filesystem::path& before, const std::filesystem::path& after)
{
    return "wait-screen CompanySplash 10\n"
           "click SafeArea/CompanySplashScreen/Background\n"
           "wait-screen SectionSelect 10\n"
           "wait 1.5\n"
           "click SafeArea/SectionSelectScreen/Content/Settings\n"
           "wait-popup Settings 5\n"
           "wait 2\n"
           "screenshot " +
           before.string() + "\nclick " + TOGGLE + "\nwait 1\nscreenshot " + after.string() + "\n";
}

TEST(FullscreenScript, TheSwitchChangesTheWindowAtOnceAndTheNextStartOpensTheSameWay)
{
    const VirtualDisplay display;
    if (display.Display().empty())
    {
        GTEST_SKIP() << "no Xvfb to give the game a window that can go fullscreen";
    }
    tw::test::TempDir dir;
    const Size window{640, 360};
    const Size screen{VirtualDisplay::WIDTH, VirtualDisplay::HEIGHT};

    const GameBinaryRun first =
        GameBinaryRun::Run(dir.Path(), SwitchScript(dir.Path() / "1.png", dir.Path() / "2.png"),
                           "--size 640x360", display.Environment());
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(PngSize(dir.Path() / "1.png"), window) << "a first start opens a window";
    EXPECT_EQ(PngSize(dir.Path() / "2.png"), screen) << "switched on, the window fills the screen at once";
    EXPECT_EQ(StoredFullscreen(dir), 1);

    const GameBinaryRun second =
        GameBinaryRun::Run(dir.Path(), SwitchScript(dir.Path() / "3.png", dir.Path() / "4.png"),
                           "--size 640x360", display.Environment());
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(PngSize(dir.Path() / "3.png"), screen) << "the restart opens fullscreen, as stored";
    EXPECT_EQ(PngSize(dir.Path() / "4.png"), window) << "switched off, the window is back at its size";
    EXPECT_EQ(StoredFullscreen(dir), 0);
}

} // namespace
