#include <cstdlib>
#include <gtest/gtest.h>

// Every test executable runs headless: SDL on its offscreen driver, OpenAL on its null device,
// and assets read from the source tree.
int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("TUMBLEWORKS_ASSETS", TUMBLEWORKS_SOURCE_ASSETS, 0);
    setenv("TUMBLEWORKS_GENERATED_ASSETS", TUMBLEWORKS_BINARY_ASSETS, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
