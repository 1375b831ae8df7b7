// Pictures are checked from their header before anything is decoded: one the game could never draw is
// refused at load, whatever its file claims, and memory is never spent on it.
#include "BuildPaths.h"
#include "Engine/Render/Texture.h"
#include "Engine/Resources/Resources.h"
#include "Tests/Engine/Store/StoreTestFolder.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The 33 bytes of a PNG that is only its signature and header chunk.
std::string PngHeader(uint32_t width, uint32_t height) {
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end. The parts add up to 16 + 8 + 5 + 4 = 33.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores sizes with the high byte first: 4097 is 0x1001 and becomes 00 00 10 01.
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((v >> shift) & 0xFF);
    bytes += std::string("\x08\x06\0\0\0", 5);
    bytes += std::string(4, '\0'); // CRC, never reached
    return bytes;
}

struct Picture {
    const char* name;
    std::string bytes;
    const char* logged;
};

// GoogleTest finds this by its name and uses it to print a parameter, so messages show the case's
// name instead of raw bytes.
void PrintTo(const Picture& p, std::ostream* out) {
    *out << p.name;
}

class PictureSizeTest : public StoreTestFolder, public ::testing::WithParamInterface<Picture> {
protected:
    void SetUp() override {
        StoreTestFolder::SetUp();
        // The folder has to be set up by the base class first; TearDown goes the other way and
        // restores the root before the base cleans up.
        Engine::Resources::SetRoot(folder);
    }
    void TearDown() override {
        Engine::Resources::SetRoot(VELMORA_RESOURCE_DIR);
        StoreTestFolder::TearDown();
    }
};

TEST_P(PictureSizeTest, IsRefusedBeforeDecoding) {
    WriteBytes(Path("Bad.png"), GetParam().bytes);
    Testing::LogCapture log;
    EXPECT_EQ(Engine::Resources::Load<Engine::Texture>("Bad"), nullptr);
    EXPECT_EQ(Engine::Resources::Load<Engine::Sprite>("Bad"), nullptr);
    EXPECT_TRUE(log.Contains(GetParam().logged));
}

// 4097 x 1 has few pixels, so a limit on the total alone would let it through. 0x80000000 is one
// more than a signed 32-bit int can hold.
INSTANTIATE_TEST_SUITE_P(Pictures, PictureSizeTest,
                         ::testing::Values(Picture{"HugeHeader", PngHeader(16384, 16384), "16384 x 16384"},
                                           Picture{"OneSideTooWide", PngHeader(4097, 1), "4097 x 1"},
                                           Picture{"BeyondAnInt", PngHeader(0x80000000u, 2), "refused"},
                                           Picture{"NoPixels", PngHeader(0, 5), "0 x 5"},
                                           Picture{"NotAPng", std::string("BM") + std::string(60, '\x7f'),
                                                   "not a PNG"},
                                           Picture{"Empty", "", "not a PNG"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs once, outside the parameter list, so GetParam must not be called here.
TEST_F(PictureSizeTest, APictureSwappedForAHugeOneBeforeDecodingReadsAsClearAtItsSize) {
    fs::copy_file(fs::path(TESTS_FIXTURES) / "Game/Sprites/Rex.png", Path("Rex.png"));
    auto texture = Engine::Resources::Load<Engine::Texture>("Rex");
    ASSERT_TRUE(texture);
    const int w = texture->Width(), h = texture->Height();
    EXPECT_GT(w, 0);
    EXPECT_LE(w, 4096);
    // The size was read at load but the pixels were not yet asked for, so decoding meets the new
    // file. The result must keep the old w x h, four values a pixel, with clear pixels.
    WriteBytes(Path("Rex.png"), PngHeader(16384, 16384));
    Testing::LogCapture log;
    EXPECT_EQ(texture->Pixels().size(), static_cast<size_t>(w) * h * 4);
    EXPECT_EQ(texture->GetPixel(0, 0).a, 0.0f);
    EXPECT_TRUE(log.Contains("16384 x 16384"));
}

} // namespace
