// A template as the reader gets it from a file: every node member and component field of every
// registered type, in both directions (a copy writes the tree out and builds it again).
#include "Engine/Node.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Template/Templates.h"
#include "Fuzz/FuzzSupport.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Init();
    auto json = nlohmann::ordered_json::parse(data, data + size, nullptr, false, true);
    if (json.is_discarded()) return 0;
    Engine::Resources::ClearCache();
    if (auto root = Engine::Templates::Build(json, "Fuzz/Input")) Engine::Templates::Copy(*root);
    return 0;
}
