// Fonts are looked up through fontconfig, so a font installed anywhere fontconfig looks is found.
// Each test runs in its own process (ctest), so the configuration set here is the first one read.
#include "Engine/Render/SystemFonts.h"
#include "Tests/Support/ScratchFolderTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class SystemFonts : public ScratchFolderTest {};

TEST_F(SystemFonts, AFontOutsideDebiansFoldersIsFoundByItsFileName) {
    const fs::path source = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (!fs::exists(source)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    fs::create_directories(folder / "fonts");
    fs::copy_file(source, folder / "fonts" / "ScratchFace-Bold.ttf");
    std::ofstream(folder / "fonts.conf")
        << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (folder / "fonts").string() << "</dir><cachedir>"
        << (folder / "cache").string() << "</cachedir></fontconfig>\n";
    setenv("FONTCONFIG_FILE", (folder / "fonts.conf").c_str(), 1);
    EXPECT_EQ(Engine::FindSystemFont("ScratchFace-Bold"), folder / "fonts" / "ScratchFace-Bold.ttf");
    EXPECT_EQ(Engine::FindSystemFont("NoSuchFace"), fs::path());
    unsetenv("FONTCONFIG_FILE");
}

} // namespace
