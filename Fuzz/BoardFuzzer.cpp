// The first board template replaced by the input: the game starts at level 1, builds its board
// (falling back to another template when this one is unusable), fits the camera to it, deals and
// lets the tiles settle. Only the game's own objects run: screens and tool kit do not read boards.
#include "Engine/Store/SettingsStore.h"
#include "Fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Init();
    Fuzz::PutResource("Maps/Map0.json", {reinterpret_cast<const char*>(data), size});
    Engine::SettingsStore store;
    store.Open(":memory:");
    Engine::SettingsStore::SetCurrent(&store);
    Fuzz::PlayGameObjects(30);
    Engine::SettingsStore::SetCurrent(nullptr);
    return 0;
}
