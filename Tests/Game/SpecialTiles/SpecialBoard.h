#pragma once
#include "BuildPaths.h"
#include "Engine/ComponentRegistry.h"
#include "Engine/Node.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Template/Templates.h"
#include "Engine/World.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/GameComponents.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/SpecialTiles/SpecialTiles.h"
#include "Src/Scripts/Utils/VlBehaviour.h"
#include "Tests/Support/Harness.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Testing {

// A board fixture from Tests/Fixtures/Special under a Game that never starts (so no level is
// dealt over it): GAME.map is the fixture's board, whose tiles come from the game's own tile
// template. The special tile templates are the game's own too.
class SpecialBoard : public ::testing::Test {
protected:
    void SetUp() override {
        Velmora::VLBehaviour::ResetRegistry();
        Engine::Resources::SetRoot(VELMORA_RESOURCE_DIR);
        Engine::RegisterEngineComponents();
        Velmora::RegisterGameComponents();
    }
    void TearDown() override { Velmora::VLBehaviour::ResetRegistry(); }

    void Load(const std::string& fixture) {
        const std::string path = std::string(TESTS_FIXTURES) + "/Special/" + fixture + ".json";
        std::ifstream in(path);
        ASSERT_TRUE(in) << path;
        auto tree = Engine::Templates::Build(nlohmann::ordered_json::parse(in), path);
        ASSERT_TRUE(tree);
        root = h.world.Adopt(std::move(tree));
        game = root->GetComponent<Velmora::Game>();
        map = root->GetComponentInChildren<Velmora::Map>();
        ASSERT_TRUE(game && map);
        ASSERT_EQ(Velmora::VLBehaviour::GAME.Get(), game);
        game->map = map;
        board = map->GetNode();
    }

    Engine::Node* Named(const std::string& name) const { return board->Find(name); }
    Velmora::Mahjong* TileNamed(const std::string& name) const {
        Engine::Node* n = Named(name);
        return n ? n->GetComponent<Velmora::Mahjong>() : nullptr;
    }
    // Handles to the named nodes, taken while they all exist.
    std::vector<Engine::Ref<Engine::Node>> Refs(const std::vector<std::string>& names) const {
        std::vector<Engine::Ref<Engine::Node>> out;
        for (const auto& name : names) {
            Engine::Node* n = Named(name);
            EXPECT_TRUE(n) << name;
            out.emplace_back(n);
        }
        return out;
    }
    bool OnBoard(const Engine::Node* tile) const {
        return std::any_of(map->mahjongs.begin(), map->mahjongs.end(),
                           [&](const auto& m) { return m && m->GetNode() == tile; });
    }
    // A special tile's effect node: it stands directly under the board.
    Engine::Node* EffectNamed(const std::string& name) const {
        for (size_t i = 0; i < board->ChildCount(); ++i)
            if (Engine::Node* n = board->Child(i); n->Name() == name && !n->PendingDestroy()) return n;
        return nullptr;
    }
    static Velmora::SpecialTiles* Kind(const std::string& path) {
        Engine::Node* t = Engine::Resources::LoadTemplate(path);
        return t ? t->GetComponent<Velmora::SpecialTiles>() : nullptr;
    }

    Harness h;
    Engine::Node* root = nullptr;
    Engine::Node* board = nullptr;
    Velmora::Game* game = nullptr;
    Velmora::Map* map = nullptr;
};

} // namespace Testing
