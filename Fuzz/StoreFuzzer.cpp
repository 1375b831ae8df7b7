// A store file holding whatever a damaged or edited device might hold under the game's keys: any
// kind tag, values of any SQLite type (negative or huge levels, a saved team id with no template,
// very long texts, wrong JSON). The game starts on it, builds its board, and then counts a win,
// a launch and watched advertisements on top of those values. The whole main scene runs, since its
// screens read stored values too, but only for the frames in which they are read: creation, start
// and the first update.
#include "Engine/Store/SettingsStore.h"
#include "Fuzz/FuzzSupport.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "GameUtils/Scripts/VLManager.h"
#include "Src/Scripts/Utils/DataManager.h"
#include "Src/Scripts/Utils/ResourcesManager.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

namespace {
// Stored names (caller key + "1") the game and the tool kit read.
const char* const Keys[] = {"LEVEL1",
                            "Monster01",
                            "Monster11",
                            "Monster21",
                            "FirstTeamSet1",
                            "Save11",
                            "Save31",
                            "PSEUDO1",
                            "NUMCHARACTER1",
                            "VL_PLAYER_LAUNCH_COUNT1",
                            "VL_PLAYER_GAME_COUNT1",
                            "INTERSTITIALS_NB1",
                            "REWARDEDS_NB1",
                            "TIMESTAMP1",
                            "GANNET_REVENUE1",
                            "LANGUAGE1",
                            "VL_PLAYER_SAMPLE1",
                            "SOUNDEFFECT1",
                            "SOUNDEFFECT_VOLUME1",
                            "SOUNDMUSIC1",
                            "SOUNDMUSIC_VOLUME1",
                            "VIBRATION1",
                            "DEBUG_OPENED1",
                            "ADVERTISING_ID1",
                            "MMP_EVENT_3_level_reached1"};

void Bind(FuzzedDataProvider& in, sqlite3_stmt* insert) {
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
        sqlite3_bind_int64(insert, 3, in.ConsumeIntegral<int64_t>());
        break;
    case 1:
        sqlite3_bind_int(insert, 3, in.ConsumeIntegral<int32_t>());
        break;
    case 2:
        sqlite3_bind_double(insert, 3, in.ConsumeFloatingPoint<double>());
        break;
    case 3: {
        // Sometimes very long, as a text grown without bound would be.
        std::string text = in.ConsumeRandomLengthString(256);
        if (in.ConsumeBool()) text = std::string(in.ConsumeIntegralInRange<size_t>(0, 1 << 20), 'x') + text;
        sqlite3_bind_text(insert, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case 4: {
        std::string bytes = in.ConsumeRandomLengthString(64);
        sqlite3_bind_blob(insert, 3, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        sqlite3_bind_null(insert, 3);
        break;
    }
}

void WriteStore(const std::filesystem::path& file, FuzzedDataProvider& in) {
    std::filesystem::remove(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                 "WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                       &insert, nullptr);
    for (int n = in.ConsumeIntegralInRange(0, 24); n > 0 && in.remaining_bytes() > 0; --n) {
        std::string key = in.ConsumeBool() ? Keys[in.ConsumeIntegralInRange<size_t>(0, std::size(Keys) - 1)]
                                           : in.ConsumeRandomLengthString(32);
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        // Mostly the three kinds the store writes, now and then any other tag.
        sqlite3_bind_int(insert, 2,
                         in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 2) : in.ConsumeIntegral<int>());
        Bind(in, insert);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Init();
    FuzzedDataProvider in(data, size);
    const auto file = Fuzz::DataFolder() / "velmora.db";
    WriteStore(file, in);
    Engine::SettingsStore store;
    store.Open(file);
    Engine::SettingsStore::SetCurrent(&store);
    Fuzz::PlayMainScene(2, [] {
        using namespace Velmora;
        if (auto* levels = VLBehaviour::DATAMANAGER.Get()) levels->NextLevel();
        if (auto* boards = VLBehaviour::RESOURCESMANAGER.Get()) {
            boards->mapLast = nullptr;
            boards->GetMap();
        }
        auto* root = GameUtils::VLManager::VLMANAGER.Get();
        if (auto* toolkit = root ? root->dataManager.Get() : nullptr) {
            toolkit->IncrementPlayerLaunchCount();
            toolkit->IncrementPlayerGameCount();
            toolkit->IncrementInterstitialsNb();
            toolkit->IncrementRewardedsNb();
            toolkit->IncrementLevelPlayed(toolkit->GetPlayerGameCount(), true);
            toolkit->GetDiffTimestamp();
            toolkit->GetGannetRevenue();
        }
        if (root) {
            root->OnGameStarted(VLBehaviour::DATAMANAGER ? VLBehaviour::DATAMANAGER->GetLevel() : 1);
            root->OnGameFinished(true);
        }
    });
    Engine::SettingsStore::SetCurrent(nullptr);
    store.Close();
    return 0;
}
