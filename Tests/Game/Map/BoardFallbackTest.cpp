// A board template that cannot be played gives way to another one: the level is played, never left empty.
#include "Tests/Engine/Store/StoreTestFolder.h"
#include "Tests/Game/GameScene.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// One way to spoil a template file: damage gets the file's whole text and returns what is written
// back in its place. It is a plain function pointer, so the lambdas listed below must capture
// nothing.
struct BrokenBoard {
    const char* name;
    std::string (*damage)(const std::string& original);
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages;
// without it the struct would be dumped as raw bytes.
void PrintTo(const BrokenBoard& b, std::ostream* out) {
    *out << b.name;
}

// Changes the first match only. A pattern that is absent fails the test, because an undamaged
// board would otherwise pass for a damaged one. EXPECT is used since ASSERT needs a function
// returning void.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The game fixture's content copied, with one board template damaged.
class BoardFallbackTest : public Testing::GameScene, public ::testing::WithParamInterface<BrokenBoard> {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's copy; a
        // folder left under the same name is removed before copying.
        content = fs::temp_directory_path() / ("velmora-boards-" + std::to_string(::getpid()));
        fs::remove_all(content);
        fs::copy(fs::path(TESTS_FIXTURES) / "Game", content, fs::copy_options::recursive);
        OpenEnvironment(content, "velmora-boards", 11);
        Engine::Screen::SetSize(1248, 2688);
    }
    void TearDown() override {
        CloseEnvironment();
        fs::remove_all(content);
    }
    // Rewrites the copy, never the fixture itself. Both tests call it before Start, so the level
    // is built from the damaged file.
    void Damage(int index) {
        const fs::path file = content / "Maps" / ("Map" + std::to_string(index) + ".json");
        WriteBytes(file, GetParam().damage(ReadBytes(file)));
    }
    fs::path content;
};

TEST_P(BoardFallbackTest, TheNextTemplateInSequenceIsPlayedInstead) {
    Damage(0);
    Testing::LogCapture log;
    Start(1);
    ASSERT_TRUE(map());
    EXPECT_EQ(map()->GetNode()->Name(), "Map1");
    EXPECT_FALSE(map()->mahjongs.empty()) << "a board with tiles to play";
    EXPECT_TRUE(log.Contains("Maps/Map0 cannot be played"));
    EXPECT_TRUE(log.Contains("plays Maps/Map1 instead"));
}

// Level 2 would play Map1, the counterpart of level 1 and Map0 above, so here the replacement
// comes from earlier in the sequence.
TEST_P(BoardFallbackTest, AfterTheLastTemplateAnotherOneIsDrawn) {
    Damage(1);
    Testing::LogCapture log;
    Start(2);
    ASSERT_TRUE(map());
    EXPECT_EQ(map()->GetNode()->Name(), "Map0");
    EXPECT_TRUE(log.Contains("plays Maps/Map0 instead"));
}

INSTANTIATE_TEST_SUITE_P(
    Boards, BoardFallbackTest,
    ::testing::Values(
        BrokenBoard{"Truncated", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
        BrokenBoard{"Empty", [](const std::string&) { return std::string(); }},
        BrokenBoard{"Garbage",
                    [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11); }},
        BrokenBoard{"NotAnObject", [](const std::string&) { return std::string("[1, 2, 3]"); }},
        BrokenBoard{"ComponentsOfTheWrongType",
                    [](const std::string& s) {
                        // The original array moves to the key "x", so the text stays well-formed
                        // JSON and only the type of "components" is wrong.
                        return Replaced(s, "\"components\": [", "\"components\": 5, \"x\": [");
                    }},
        BrokenBoard{"KindsOfTheWrongType",
                    [](const std::string& s) {
                        return Replaced(s, "\"monsters\": [", "\"monsters\": \"all\", \"x\": [");
                    }},
        BrokenBoard{
            "AMissingKind",
            [](const std::string& s) { return Replaced(s, "Monsters/Monster1", "Monsters/Monster9"); }},
        BrokenBoard{"NoTiles",
                    [](const std::string& s) {
                        // The file still parses and its tiles are still described, but their
                        // parent node is inactive.
                        return Replaced(s, "\"name\": \"Tiles\"", "\"name\": \"Tiles\", \"active\": false");
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
