// The real executable on a copy of the resources with one of them damaged, as a broken install or a
// bad update would leave it: the game runs and plays, or, without its scene, says why in one line and
// exits non-zero.
#include "BuildPaths.h"
#include "Tests/Store/StoreTestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Changes the first match only. Text without a match comes back as it was, so from must follow the
// resource's exact spelling and spacing.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Every component field of the node and its subtree given a value of another type.
void MistypeFields(nlohmann::json& node) {
    // Strings become 7 and everything else becomes "wrong", so no field keeps its type. The "type"
    // entry is spared, as it names the component itself.
    if (node.contains("components"))
        for (auto& component : node["components"])
            for (auto& [field, value] : component.items())
                if (field != "type") value = value.is_string() ? nlohmann::json(7) : nlohmann::json("wrong");
    if (node.contains("children"))
        for (auto& child : node["children"])
            MistypeFields(child);
}

// One damaged resource and the outcome it must lead to. The damage is a plain function pointer, so
// the lambdas in the table cannot capture anything.
struct Damage {
    const char* name;
    const char* file;                                // under the resource root
    std::string (*damage)(const std::string& bytes); // the file's new content
    const char* arguments;
    bool runs;            // exit code 0, else non-zero
    // An empty text is found in any output, which leaves the exit code as the only check.
    const char* expected; // in the output (stdout for runs, stderr otherwise)
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Damage;
// failures then show the case's name instead of raw bytes.
void PrintTo(const Damage& d, std::ostream* out) {
    *out << d.name;
}

class DamagedResourcesTest : public StoreTestFolder, public ::testing::WithParamInterface<Damage> {
protected:
    void SetUp() override {
        StoreTestFolder::SetUp();
        // Each case damages its own copy, so the real resources stay whole for the other tests.
        fs::copy(VELMORA_RESOURCE_DIR, Path("resources"), fs::copy_options::recursive);
    }
    int Run(const std::string& arguments) {
        const std::string command = std::string(VELMORA_EXECUTABLE) + " " + arguments + " --resources " +
                                    Path("resources").string() + " --data-dir " + Path("data").string() +
                                    " > " + Path("out.txt").string() + " 2> " + Path("err.txt").string();
        const int status = std::system(command.c_str());
        // A run that did not exit normally gives -1, which can never pass for success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_P(DamagedResourcesTest, TheGameRunsOrSaysWhyItCannot) {
    const fs::path file = Path("resources") / GetParam().file;
    // The argument is evaluated first, so the file has been read in full before it is overwritten.
    WriteBytes(file, GetParam().damage(ReadBytes(file)));
    const int code = Run(GetParam().arguments);
    const std::string out = ReadBytes(Path("out.txt")), err = ReadBytes(Path("err.txt"));
    if (GetParam().runs) {
        EXPECT_EQ(code, 0) << err;
        EXPECT_NE(out.find(GetParam().expected), std::string::npos) << out << err;
    } else {
        EXPECT_NE(code, 0);
        // A crash can also give a non-zero code; the message on stderr shows that the game chose
        // to stop.
        EXPECT_NE(err.find(GetParam().expected), std::string::npos) << err;
    }
}

// One level with a fixed seed, so the cases that share it differ only by their damage.
const char* const Autoplay = "--headless --autoplay 1 --seed 1";

// The names become part of the test names, where gtest wants them unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Resources, DamagedResourcesTest,
    ::testing::Values(
        Damage{"DinosaurNameIsANumber", "Monsters/Monster1.json",
               [](const std::string& s) { return Replaced(s, "\"name\": \"Monster1\"", "\"name\": 5"); },
               Autoplay, true, "0 stuck"},
        Damage{"DinosaurScaleOfTexts", "Monsters/Monster1.json",
               [](const std::string& s) {
                   // The old array moves under the key "x", so the file remains valid JSON and
                   // only the type of the scale's entries is wrong.
                   return Replaced(s, "\"scale\": [", "\"scale\": [\"a\", \"b\", \"c\"], \"x\": [");
               },
               Autoplay, true, "0 stuck"},
        Damage{"DinosaurHitPointsAText", "Monsters/Monster1.json",
               [](const std::string& s) { return Replaced(s, "\"hp\": ", "\"hp\": \"many\", \"x\": "); },
               Autoplay, true, "0 stuck"},
        Damage{"SceneValueOfTheWrongType", "Scenes/Main.json",
               [](const std::string& s) {
                   // Two damages in one scene: the first "color" becomes a text and the first
                   // "sizeDelta" an array of texts, with the old arrays again moved to "x".
                   return Replaced(Replaced(s, "\"color\": [", "\"color\": \"blue\", \"x\": ["),
                                   "\"sizeDelta\": [", "\"sizeDelta\": [\"wide\", \"high\"], \"x\": [");
               },
               Autoplay, true, "0 stuck"},
        Damage{"FirstBoardTruncated", "Maps/Map0.json",
               [](const std::string& s) { return s.substr(0, s.size() / 3); }, Autoplay, true,
               "summary: 1 levels, "},
        Damage{"FirstBoardEmpty", "Maps/Map0.json", [](const std::string&) { return std::string(); },
               Autoplay, true, "0 stuck"},
        Damage{"PictureClaimingAHugeSize", "Sprites/Ui/Logo.png",
               [](const std::string& s) {
                   // A PNG's signature (8 bytes) and its header chunk (25 bytes) make 33, so the
                   // picture data is cut off.
                   std::string header = s.substr(0, 33);
                   // Bytes 16 to 23 hold the width and height, big-endian: 00 00 40 00 is 16384
                   // for each, or 1 GiB at four bytes a pixel. The length 8 is passed because the
                   // text begins with a zero byte, which would otherwise end it.
                   header.replace(16, 8, std::string("\0\0\x40\0\0\0\x40\0", 8));
                   return header;
               },
               "--headless --frames 30", true, ""},
        Damage{"EverySceneFieldOfTheWrongType", "Scenes/Main.json",
               [](const std::string& s) {
                   // Parsed rather than searched, so that the damage reaches every component under
                   // every root while the scene stays valid JSON.
                   auto scene = nlohmann::json::parse(s);
                   for (auto& root : scene["roots"])
                       MistypeFields(root);
                   return scene.dump();
               },
               Autoplay, false, "autoplay: no level started within"},
        Damage{"SceneUnreadable", "Scenes/Main.json",
               [](const std::string&) { return std::string("garbage"); }, "--headless --frames 30", false,
               "the game cannot run without it"},
        Damage{"SceneWithoutRoots", "Scenes/Main.json", [](const std::string&) { return std::string("{}"); },
               "--headless --frames 30", false, "the game cannot run without it"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
