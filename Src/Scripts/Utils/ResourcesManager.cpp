#include "Src/Scripts/Utils/ResourcesManager.h"

#include "Engine/FieldIO.h"
#include "Engine/Random.h"
#include "Engine/Resources/Resources.h"
#include "GameUtils/Scripts/Abstracts/AResourcesManager.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Utils/DataManager.h"

#include <filesystem>
#include <set>

namespace Velmora {

void ResourcesManager::Fields(Engine::FieldIO& io) {
    io("ignoreFirstMapRandom", ignoreFirstMapRandom);
    io("numberMaps", numberMaps);
}

void ResourcesManager::Awake() {
    VLBehaviour::Awake();
    _maps.assign(numberMaps > 0 ? static_cast<size_t>(numberMaps) : 0, nullptr);
}

Map* ResourcesManager::GetMap() {
    if (mapLast) return mapLast.Get();
    int i = (DATAMANAGER ? DATAMANAGER->GetLevel() : DataManager::DEFAULT_LEVEL) - 1;
    if (i >= static_cast<int>(_maps.size())) i = Engine::Random::Range(ignoreFirstMapRandom, numberMaps);
    mapLast = _GetMap(i);
    return mapLast.Get();
}

Map* ResourcesManager::_GetMap(int num) {
    if (_maps.empty()) return nullptr;
    // The remainder keeps the sign of num; a negative one names no template.
    const int i = num % static_cast<int>(_maps.size());
    if (i < 0) return nullptr;
    if (!_maps[i]) _maps[i] = AResourcesManager::Load<Map>(PATH_MAP + "Map" + std::to_string(i));
    return _maps[i].Get();
}

int ResourcesManager::GetCount(const std::string& path, const std::string& exp) {
    auto star = exp.find('*');
    if (star == std::string::npos) return 0;
    std::string prefix = exp.substr(0, star), suffix = exp.substr(star + 1);
    std::set<std::string> names;
    std::error_code error;
    std::filesystem::path folder = Engine::Resources::Root() / path;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        if (it->is_regular_file(error)) names.insert(it->path().filename().string());
    int count = 0;
    while (names.count(prefix + std::to_string(count) + suffix))
        ++count;
    return count;
}

} // namespace Velmora
