/*
 * Checks loading resources by path: numbered runs, whole folders keyed by name, single assets and
 * JSON tables. The resource root is shared by the whole program, so the fixture points it at the
 * test files before each test and puts it back afterwards.
 */
#include "GameUtils/Scripts/Abstracts/AResourcesManager.h"
#include "BuildPaths.h"
#include "Engine/Render/Texture.h"
#include "Engine/Resources/Resources.h"
#include "GameUtils/Scripts/Abstracts/AResourcesManagerJson.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>
#include <map>

namespace {

struct AResourcesManagerTest : ::testing::Test {
    void SetUp() override { Engine::Resources::SetRoot(std::filesystem::path(TESTS_FIXTURES) / "Loader"); }
    void TearDown() override { Engine::Resources::SetRoot(VELMORA_RESOURCE_DIR); }
};

TEST_F(AResourcesManagerTest, IteratorStopsAtTheFirstGap) {
    Testing::LogCapture log;
    // Counting from 1 finds Map1 and Map2 and stops at the missing Map3. The default start is 0,
    // which adds Map0.
    auto maps = Velmora::AResourcesManager::LoadIterator<Engine::TextAsset>("Maps/Map", 1);
    EXPECT_EQ(maps.size(), 2u);
    EXPECT_TRUE(log.Contains("[GameUtils - Ressource Loader] [Maps/Map] : 2 TextAsset load !"));
    EXPECT_EQ(Velmora::AResourcesManager::LoadIterator<Engine::TextAsset>("Maps/Map").size(), 3u);
}

TEST_F(AResourcesManagerTest, DictionaryKeysByName) {
    auto all = Velmora::AResourcesManager::LoadDictionary<Engine::TextAsset>("Maps");
    // A folder load does not stop at gaps, so Map4 is found here though the iterator never gets to
    // it.
    EXPECT_EQ(all.size(), 4u);
    ASSERT_TRUE(all.count("Map4"));
    EXPECT_NE(all["Map4"]->Text().find("four"), std::string::npos);
}

TEST_F(AResourcesManagerTest, MissingOrWrongKindIsNullAndQuiet) {
    Testing::LogCapture log;
    // Map1 exists but is text, so asking for a sprite gives null.
    EXPECT_EQ(Velmora::AResourcesManager::Load<Engine::Sprite>("Maps/Map1"), nullptr);
    EXPECT_EQ(Velmora::AResourcesManager::Load<Engine::TextAsset>("Nothing/Here"), nullptr);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(AResourcesManagerTest, LoadJsonParsesOrGivesTheDefault) {
    Testing::LogCapture log;
    auto table = Velmora::AResourcesManager::LoadJson<std::map<std::string, int>>("Maps/Map2");
    EXPECT_EQ(table["two"], 2);
    auto missing = Velmora::AResourcesManager::LoadJson<std::map<std::string, int>>("Maps/Map9");
    // A missing file gives an empty table and, unlike Load, a log line.
    EXPECT_TRUE(missing.empty());
    EXPECT_TRUE(log.Contains("[JSON]: Maps/Map9 not found !"));
}

} // namespace
