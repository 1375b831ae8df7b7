// The sanitizer build run in a window (on a virtual X display) ends without a leak report: the system
// libraries' own leaks at quit are suppressed by Tests/lsan.supp, which ctest and scripts/test pass in
// LSAN_OPTIONS, so a report can only come from our code.
#include "BuildPaths.h"
#include "Tests/Engine/Store/StoreTestFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

class WindowedLeakCheckTest : public StoreTestFolder {};

TEST_F(WindowedLeakCheckTest, AWindowedRunEndsWithoutALeakReport) {
    if (!Sanitized) GTEST_SKIP() << "not a sanitizer build";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const char* lsan = std::getenv("LSAN_OPTIONS");
    ASSERT_TRUE(lsan && std::string(lsan).find("suppressions=") != std::string::npos)
        << "run through ctest or scripts/test, which pass the system libraries' suppressions";
    // SDL's own software drawing: a GPU driver loaded and unloaded by the GL library leaves reports whose
    // module is gone by the time they are written, so nothing could name it in a suppression.
    const std::string command =
        "SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 "
        "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 xvfb-run -a -s '-screen 0 640x1280x24' " +
        std::string(VELMORA_EXECUTABLE) + " --frames 30 --data-dir " + Path("data").string() + " > " +
        Path("out.txt").string() + " 2> " + Path("err.txt").string();
    const int status = std::system(command.c_str());
    const std::string err = ReadBytes(Path("err.txt"));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    EXPECT_EQ(err.find("LeakSanitizer"), std::string::npos) << err;
}

} // namespace
