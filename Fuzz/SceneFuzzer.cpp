// A scene file read from the resources, as the world's scene load reads it (built, not run).
#include "Engine/Node.h"
#include "Engine/Template/Templates.h"
#include "Fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Init();
    Fuzz::PutResource("Scenes/FuzzScene.json", {reinterpret_cast<const char*>(data), size});
    Engine::Templates::BuildScene("Scenes/FuzzScene");
    return 0;
}
