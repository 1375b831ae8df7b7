// The tool kit's configuration asset replaced by the input: the tool kit starts with it and the
// game runs its first frames (advertising, analytics, sound and A/B samples all read it).
#include "Engine/Store/SettingsStore.h"
#include "Fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Init();
    Fuzz::PutResource("VLConfigData.json", {reinterpret_cast<const char*>(data), size});
    Engine::SettingsStore store;
    store.Open(":memory:");
    Engine::SettingsStore::SetCurrent(&store);
    Fuzz::PlayMainScene(10);
    Engine::SettingsStore::SetCurrent(nullptr);
    return 0;
}
