// The tool kit's configuration asset replaced by the input: the tool kit starts with it (advertising,
// analytics, sound and A/B samples all read it), runs its first frames and reports a level played.
// The game's scene reads none of it and is not loaded.
#include "Engine/Store/SettingsStore.h"
#include "Fuzz/FuzzSupport.h"
#include "GameUtils/Scripts/VLManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Init();
    Fuzz::PutResource("VLConfigData.json", {reinterpret_cast<const char*>(data), size});
    Engine::SettingsStore store;
    store.Open(":memory:");
    Engine::SettingsStore::SetCurrent(&store);
    Fuzz::PlayToolkit(10, [] {
        if (auto* root = Velmora::GameUtils::VLManager::VLMANAGER.Get()) {
            root->OnGameStarted(1);
            root->OnGameFinished(true);
        }
    });
    Engine::SettingsStore::SetCurrent(nullptr);
    return 0;
}
