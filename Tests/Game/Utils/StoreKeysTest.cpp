// The store as a long-time player leaves it (levels played with every bonus, the tips seen, the
// legendary unlocked), read from its file: every key in it is one the two key catalogues name, and
// the debug screen's erase leaves nothing but the sample it stores on purpose.
#include "Src/Scripts/Utils/StoreKeys.h"
#include "App/Drivers/Autoplay.h"
#include "GameUtils/Scripts/Settings/SettingManager.h"
#include "GameUtils/Scripts/Settings/SettingsDebugWindow.h"
#include "GameUtils/Scripts/Settings/SettingsWindow.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "Src/Scripts/LegendaryButton.h"
#include "Tests/Game/Bonuses/BonusScene.h"

#include <gtest/gtest.h>
#include <set>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using Velmora::ADataManager;
using Velmora::GameUtils::VLDataManager;
namespace StoreKeys = Velmora::StoreKeys;

class StoreKeysTest : public Testing::BonusScene {
protected:
    // The keys in the store's file, as stored.
    // The store holds its file for the whole run, so it lets go while the file is read.
    std::vector<std::string> KeysOnDisk() {
        ADataManager::ForceSave();
        store.Close();
        std::vector<std::string> keys;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2((folder / "settings.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* query = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key FROM entries ORDER BY key", -1, &query, nullptr),
                  SQLITE_OK);
        while (query && sqlite3_step(query) == SQLITE_ROW)
            keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
        sqlite3_finalize(query);
        sqlite3_close(db);
        store.Open(folder / "settings.db");
        return keys;
    }

    Engine::Node* SceneRoot() const {
        Engine::Node* n = game()->GetNode();
        while (n->Parent())
            n = n->Parent();
        return n;
    }

    // Every stored form of every key the catalogues name, for the content this game ships.
    std::set<std::string> CatalogueKeys() {
        std::set<std::string> keys;
        auto add = [&](std::string_view key) { keys.insert(ADataManager::GetKey(key)); };
        for (std::string_view key : {VLDataManager::PLAYER_LAUNCH_COUNT,
                                     VLDataManager::PLAYER_GAME_COUNT,
                                     VLDataManager::ADVERTISING_ID,
                                     VLDataManager::VIBRATION,
                                     VLDataManager::SOUNDEFFECT,
                                     VLDataManager::SOUNDEFFECT_VOLUME,
                                     VLDataManager::SOUNDMUSIC,
                                     VLDataManager::SOUNDMUSIC_VOLUME,
                                     VLDataManager::AB_PLAYER_SAMPLE,
                                     VLDataManager::GANNET_REVENUE,
                                     VLDataManager::LANGUAGE,
                                     VLDataManager::INTERSTITIALS_NB,
                                     VLDataManager::REWARDEDS_NB,
                                     VLDataManager::TIMESTAMP,
                                     VLDataManager::DEBUG_OPENED,
                                     StoreKeys::Level,
                                     StoreKeys::Pseudo,
                                     StoreKeys::NumCharacter,
                                     StoreKeys::FirstTeamSet,
                                     StoreKeys::TipSpecial,
                                     StoreKeys::TipSwap,
                                     StoreKeys::TipBonus})
            add(key);
        for (int id = 0; id < 200; ++id) {
            add(StoreKeys::Collected(id));
            add(StoreKeys::CharacterUnlocked(id));
        }
        for (size_t slot = 0; slot < 16; ++slot)
            add(StoreKeys::TeamSlot(slot));
        for (Engine::Node* holder : {SceneRoot(), play()->bannerBonuses.Get()})
            for (auto* bonus : holder->GetComponentsInChildren<Velmora::Bonus>(true)) {
                add(StoreKeys::BonusCount(bonus->bonusDataName));
                add(StoreKeys::BonusFirstStart(bonus->bonusDataName));
            }
        for (auto* button : SceneRoot()->GetComponentsInChildren<Velmora::LegendaryButton>(true))
            add(button->UnlockKey());
        add(StoreKeys::LegendaryUnlocked("Silverwings"));
        return keys;
    }
    static bool IsMmpEvent(const std::string& stored) { return stored.starts_with(VLDataManager::MMP_EVENT); }

    // Levels from the bonus level on with every bonus in use, as a player who uses them all.
    void PlayWithEveryBonus(int levels) {
        Start(BonusLevel);
        Velmora::App::Autoplay autoplay(h.world, levels, 0, true);
        for (int frame = 0; frame < 60 * 900 * levels && autoplay.Step(); ++frame)
            h.Frames(1);
        ASSERT_EQ(autoplay.Results().size(), static_cast<size_t>(levels));
    }

    // The erase comes with the sample choice, offered once the maker has samples (the shipped
    // configuration has none, so the debug screen is set up again with one); "control" is chosen.
    void EraseFromTheDebugScreen() {
        toolkit()->dataManager->SetDebugWindowOpened(true);
        auto& window = *toolkit()->settingManager->settingsWindow;
        toolkit()->vlConfig->ABSamples = {"fast"};
        window.debugWindow->Init();
        window.Show();
        window.debugWindow->GetNode()->SetActive(true);
        h.Frames(1);
        window.debugWindow->bChooseAB->Press();
        window.debugWindow->bAbOk->Press();
        h.Frames(1);
    }
};

TEST_F(StoreKeysTest, EveryStoredKeyIsCataloguedAndTheDebugEraseLeavesOnlyTheSample) {
    PlayWithEveryBonus(4);
    const auto stored = KeysOnDisk();
    const auto known = CatalogueKeys();
    for (const auto& key : stored)
        EXPECT_TRUE(known.contains(key) || IsMmpEvent(key)) << key << " is stored but named by no catalogue";
    // The run reached every kind of key, so the check above covered them.
    const std::set<std::string> present(stored.begin(), stored.end());
    for (std::string_view key : {StoreKeys::Level, StoreKeys::FirstTeamSet, StoreKeys::TipBonus})
        EXPECT_TRUE(present.contains(ADataManager::GetKey(key))) << key;
    EXPECT_TRUE(present.contains(ADataManager::GetKey(StoreKeys::LegendaryUnlocked("Silverwings"))));
    EXPECT_TRUE(present.contains(ADataManager::GetKey(StoreKeys::BonusFirstStart("BonusEvolve"))));
    EXPECT_TRUE(present.contains(ADataManager::GetKey(StoreKeys::TeamSlot(0))));

    EraseFromTheDebugScreen();
    EXPECT_TRUE(h.world.QuitRequested());
    EXPECT_EQ(KeysOnDisk(), std::vector<std::string>{ADataManager::GetKey(VLDataManager::AB_PLAYER_SAMPLE)})
        << "nothing written on the way out survives the erase";
}

} // namespace
