// Runs the real executable as a player would start it, each run in its own process.
#include "BuildPaths.h"
#include "Engine/Store/SettingsStore.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "Tests/Support/ScratchFolderTest.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs the executable on a scratch data folder, then looks at its output files and its store. The
// folder lasts for the whole test, so successive runs share their data unless the test deletes it.
class ExecutableTest : public ScratchFolderTest {
protected:
    // Waits for the process to end and returns its exit code, or -1 if it did not exit normally.
    // Each run overwrites the previous out.txt and err.txt.
    int Run(const std::string& arguments) {
        std::string command = std::string(VELMORA_EXECUTABLE) + " " + arguments + " --data-dir " +
                              (folder / "data").string() + " > " + (folder / "out.txt").string() + " 2> " +
                              (folder / "err.txt").string();
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A file that cannot be opened reads as an empty string.
    std::string Read(const std::string& name) const {
        std::ifstream in(folder / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Reads a value the finished run left behind. ADataManager works on the current store, so the
    // run's database is made current just for this read.
    int StoredInt(std::string_view key, int fallback) {
        Engine::SettingsStore store;
        store.Open(folder / "data" / "velmora.db");
        Engine::SettingsStore::SetCurrent(&store);
        int value = Velmora::ADataManager::GetInt(key, fallback);
        // Cleared before store goes out of scope, or the current store would point at a destroyed
        // object.
        Engine::SettingsStore::SetCurrent(nullptr);
        return value;
    }
};

// Each fresh install draws its A/B sample (and every other random choice) from its own seed; a
// run given --seed replays the same draws.
TEST_F(ExecutableTest, FreshInstallsDrawTheirOwnSampleUnlessSeeded) {
    const fs::path resources = folder / "resources";
    fs::copy(VELMORA_RESOURCE_DIR, resources, fs::copy_options::recursive);
    std::string names;
    // Builds 31 quoted names, "s0" to "s30", separated by commas.
    for (int i = 0; i < 31; ++i)
        names += (i ? ", \"s" : "\"s") + std::to_string(i) + "\"";
    const fs::path config = resources / "VLConfigData.json";
    std::string text;
    {
        std::ifstream in(config);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string empty = "\"ABSamples\": []";
    // Replacing at a position that was not found would throw, so a config with other spacing or
    // with samples of its own stops the test here.
    ASSERT_NE(text.find(empty), std::string::npos);
    text.replace(text.find(empty), empty.size(), "\"ABSamples\": [" + names + "]");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the first run reads it.
    std::ofstream(config) << text;

    auto freshInstall = [&](const std::string& arguments) {
        // Without its data folder the next run starts as a new install.
        fs::remove_all(folder / "data");
        EXPECT_EQ(Run("--headless --frames 2 --resources " + resources.string() + " " + arguments), 0)
            << Read("err.txt");
        Engine::SettingsStore store;
        store.Open(folder / "data" / "velmora.db");
        Engine::SettingsStore::SetCurrent(&store);
        std::string sample =
            Velmora::ADataManager::GetString(Velmora::GameUtils::VLDataManager::AB_PLAYER_SAMPLE, "<none>");
        Engine::SettingsStore::SetCurrent(nullptr);
        return sample;
    };
    std::set<std::string> drawn;
    for (int run = 0; run < 4; ++run)
        drawn.insert(freshInstall(""));
    // With 32 equally likely outcomes, the three later draws all match the first once in 32 x 32 x
    // 32 = 32768 tries.
    EXPECT_GT(drawn.size(), 1u) << "four installs, 32 samples: all alike once in 30 000 tries";
    // The fallback text in the set would mean that a run stored no sample at all.
    EXPECT_EQ(drawn.count("<none>"), 0u);
    const std::string seeded = freshInstall("--seed 9");
    EXPECT_EQ(freshInstall("--seed 9"), seeded);
}

TEST_F(ExecutableTest, LaunchesAreCountedAcrossRunsOnTheSameData) {
    ASSERT_EQ(Run("--headless --frames 5"), 0) << Read("err.txt");
    EXPECT_EQ(StoredInt(Velmora::GameUtils::VLDataManager::PLAYER_LAUNCH_COUNT, 0), 1);
    ASSERT_EQ(Run("--headless --frames 5"), 0) << Read("err.txt");
    // Reaching 2 needs the second run to read what the first one saved.
    EXPECT_EQ(StoredInt(Velmora::GameUtils::VLDataManager::PLAYER_LAUNCH_COUNT, 0), 2);
}

TEST_F(ExecutableTest, CorruptStoreIsKeptAsideAndTheRunGoesOn) {
    fs::create_directories(folder / "data");
    std::ofstream(folder / "data" / "velmora.db") << "this is not a database";
    ASSERT_EQ(Run("--headless --frames 30"), 0) << Read("err.txt");
    bool keptAside = false;
    // The end of the name varies, so only the beginning is compared.
    for (auto& entry : fs::directory_iterator(folder / "data"))
        if (entry.path().filename().string().rfind("velmora.db.corrupt-", 0) == 0) keptAside = true;
    EXPECT_TRUE(keptAside);
    // A count of 1 shows that a new store took the old one's place and was written during the same
    // run.
    EXPECT_EQ(StoredInt(Velmora::GameUtils::VLDataManager::PLAYER_LAUNCH_COUNT, 0), 1);
}

TEST_F(ExecutableTest, ScreenshotShowsTheHomeScreenAndTheBoard) {
    fs::path png = folder / "home.png";
    ASSERT_EQ(Run("--screenshot " + png.string() + " --frames 20"), 0) << Read("err.txt");
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 fixes the byte order in memory to red, green, blue, alpha whatever the platform or
    // the file's own format, which pixel relies on.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    auto pixel = [&](int x, int y) {
        // Rows are stepped by pitch, their length in bytes, which may exceed four times the width.
        const Uint8* p = static_cast<const Uint8*>(image->pixels) + y * image->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Not blank: many distinct colours.
    std::set<int> colours;
    for (int y = 0; y < image->h; y += 7)
        for (int x = 0; x < image->w; x += 7) {
            auto c = pixel(x, y);
            // Keeps the top five bits of each channel, so close shades count as one colour: 200
            // and 207 both give 25.
            colours.insert((c[0] >> 3) << 10 | (c[1] >> 3) << 5 | (c[2] >> 3));
        }
    EXPECT_GT(colours.size(), 50u);
    // The board stands in the middle of the screen: its porcelain tile faces (bright, nearly
    // neutral) fill a good part of the central band.
    auto creamShare = [&](int y0, int y1) {
        // Samples the middle half of the width, every third pixel both ways, from row y0 up to but
        // not including y1.
        int cream = 0, total = 0;
        for (int y = y0; y < y1; y += 3)
            for (int x = image->w / 4; x < image->w * 3 / 4; x += 3) {
                auto c = pixel(x, y);
                ++total;
                const int low = std::min({c[0], c[1], c[2]}), high = std::max({c[0], c[1], c[2]});
                // A pixel of 230, 225, 210 counts, with low 210 and a spread of 20; one of 250,
                // 220, 180 fails on both tests.
                if (low > 185 && high - low < 30) ++cream;
            }
        return static_cast<double>(cream) / total;
    };
    // Multiplying before dividing keeps the integer arithmetic exact enough: an image 1000 high is
    // sampled from row 420 up to 560.
    EXPECT_GT(creamShare(image->h * 42 / 100, image->h * 56 / 100), 0.25);
    SDL_FreeSurface(image);
}

TEST_F(ExecutableTest, ScreenshotsTakeTheAskedSizeAndRefuseABadOne) {
    for (const auto& [size, w, h] : {std::tuple{"1280x720", 1280, 720}, std::tuple{"768x1024", 768, 1024}}) {
        SCOPED_TRACE(size);
        fs::path png = folder / (std::string(size) + ".png");
        ASSERT_EQ(Run("--screenshot " + png.string() + " --frames 5 --size " + size), 0) << Read("err.txt");
        SDL_Surface* image = IMG_Load(png.string().c_str());
        ASSERT_NE(image, nullptr) << IMG_GetError();
        EXPECT_EQ(image->w, w);
        EXPECT_EQ(image->h, h);
        SDL_FreeSurface(image);
    }
    // A missing height, a zero width, letters and an outsized width must each end the run with an
    // error rather than fall back to a default size.
    for (const char* bad : {"1280", "0x720", "axb", "99999x10"})
        EXPECT_NE(Run(std::string("--headless --frames 1 --size ") + bad), 0) << bad;
}

TEST_F(ExecutableTest, PlayedLevelsReachTheEventFileOnceEach) {
    ASSERT_EQ(Run("--headless --autoplay 3 --seed 1"), 0) << Read("err.txt");
    std::string out = Read("out.txt");
    std::string events = Read("data/analytics-events.jsonl");
    auto count = [](const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    // Later level lines follow a newline, but one at the very start of the output has none, so it
    // is counted separately.
    EXPECT_EQ(count(out, "\nlevel ") + (out.rfind("level ", 0) == 0 ? 1 : 0), 3) << out;
    EXPECT_EQ(count(events, "\"vl_level_finished\""), 3) << events;
    // The word must come before the end of the level 3 line, or a win on a later line would count.
    // When it is missing, find gives npos, the largest value, and the comparison is false.
    bool wonLevel3 = out.find("level 3 ") != std::string::npos &&
                     out.find("won", out.find("level 3 ")) < out.find('\n', out.find("level 3 "));
    // The expected count follows the printed result, so the test holds whether or not level 3 was
    // played and won.
    EXPECT_EQ(count(events, "\"vl_3_level_reached\""), wonLevel3 ? 1 : 0) << events;
}

TEST_F(ExecutableTest, TheMonkeyHoldsEveryInvariantAndReplaysExactlyFromItsSeed) {
    std::string outputs[2];
    for (auto& output : outputs) {
        // Both runs must start from the same empty store, since saved progress from the first
        // would change the second.
        fs::remove_all(folder / "data");
        ASSERT_EQ(Run("--headless --monkey 3 --seed 11"), 0) << Read("err.txt");
        output = Read("out.txt");
    }
    EXPECT_NE(outputs[0].find("monkey: seed 11, 3 levels"), std::string::npos) << outputs[0];
    EXPECT_NE(outputs[0].find("every invariant held"), std::string::npos) << outputs[0];
    // The whole output is compared, so nothing that varies between runs, such as a time, may be
    // printed there.
    EXPECT_EQ(outputs[0], outputs[1]);
}

} // namespace
