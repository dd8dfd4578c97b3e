// The sanitize build's binary run by hand, with LeakSanitizer on as it is outside the test runner:
// a windowed run that draws frames and shuts down cleanly ends with exit code 0 and no leak
// report (the GL driver's allocations at its unload included).
#include "support/GameBinaryRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

TEST(LeakCheckRun, AWindowedRunEndsWithoutALeakReport)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "only the sanitize build checks for leaks";
#else
    tw::test::TempDir dir;
    const tw::test::GameBinaryRun run = tw::test::GameBinaryRun::Run(
        dir.Path(), "", "--size 640x360 --frames 30", {{"ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1"}});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
#endif
}

} // namespace
