/*
 * Checks how a level number becomes a map template, how long that choice is held, and how numbered
 * resource files are counted. The tests of the choice start a level in the scene, then ask the
 * manager again, with the stored level and mapLast as the state that decides the answer.
 */
#include "Src/Scripts/Utils/DataManager.h"
#include "Tests/Game/GameScene.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using Velmora::ResourcesManager;

class ResourcesManagerTest : public Testing::GameScene {
protected:
    ResourcesManager* rm() const { return Velmora::VLBehaviour::RESOURCESMANAGER.Get(); }
    // The template chosen for a level, as a fresh choice.
    std::string ChoiceFor(int level) {
        Velmora::ADataManager::SetInt("LEVEL", level);
        // GetMap gives back the held choice, so without this a new level would still get the
        // previous map.
        rm()->mapLast = nullptr;
        Velmora::Map* map = rm()->GetMap();
        return map ? map->GetNode()->Name() : "";
    }
};

TEST_F(ResourcesManagerTest, LevelsFollowTheTemplatesThenDrawFromTheRandomRange) {
    Start(1);
    EXPECT_EQ(ChoiceFor(1), "Map0");
    EXPECT_EQ(ChoiceFor(2), "Map1");
    std::set<std::string> drawn;
    for (int i = 0; i < 30; ++i)
        drawn.insert(ChoiceFor(3 + i));
    EXPECT_EQ(drawn, (std::set<std::string>{"Map0", "Map1"}));
    // With the first template left out, the range is Map1 alone, so these ten draws have one
    // possible result.
    rm()->ignoreFirstMapRandom = 1;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ChoiceFor(50), "Map1");
}

TEST_F(ResourcesManagerTest, TheChoiceIsKeptUntilClearedAndTemplatesAreCached) {
    Start(7);
    Velmora::Map* chosen = rm()->GetMap();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(rm()->GetMap(), chosen);
    // With two templates, index 2 comes round to 0. A negative index does not wrap and gives null.
    EXPECT_EQ(rm()->_GetMap(0), rm()->_GetMap(2)) << "indices wrap around the templates";
    EXPECT_EQ(rm()->_GetMap(-1), nullptr);
}

TEST_F(ResourcesManagerTest, CountStopsAtTheFirstMissingNumber) {
    EXPECT_EQ(ResourcesManager::GetCount("Maps", "Map*.json"), 2);
    EXPECT_EQ(ResourcesManager::GetCount("", "Map*.json"), 2) << "sub-folders count";
    EXPECT_EQ(ResourcesManager::GetCount("Monsters", "Monster*.json"), 0) << "there is no Monster0";
    EXPECT_EQ(ResourcesManager::GetCount("Missing", "Map*.json"), 0);
}

} // namespace
