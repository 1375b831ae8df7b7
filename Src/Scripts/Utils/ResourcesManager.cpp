/*
 * Chooses the board template a level plays and loads it on first use. GetMap turns the stored
 * level into an index, asks _GetMap for that template and goes to Fallback when it is refused. The
 * result stays in mapLast, so repeated calls give the same board until that slot is emptied. _maps
 * holds templates that passed the checks and _unplayable marks refused ones; Awake sizes both, so
 * it has to run before a board can be given. GetCount uses none of this state and counts numbered
 * files on disk.
 */
#include "Src/Scripts/Utils/ResourcesManager.h"

#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Random.h"
#include "Engine/Resources/Resources.h"
#include "GameUtils/Scripts/Abstracts/AResourcesManager.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Utils/DataManager.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace Velmora {

void ResourcesManager::Fields(Engine::FieldIO& io) {
    io("ignoreFirstMapRandom", ignoreFirstMapRandom);
    io("numberMaps", numberMaps);
}

void ResourcesManager::Awake() {
    VLBehaviour::Awake();
    // A zero or negative numberMaps leaves the cache empty, and GetMap then returns null.
    _maps.assign(numberMaps > 0 ? static_cast<size_t>(numberMaps) : 0, nullptr);
    _unplayable.assign(_maps.size(), false);
}

namespace {
std::string MapPath(int i) {
    return ResourcesManager::PATH_MAP + "Map" + std::to_string(i);
}

// Why a loaded board template cannot be played, or empty when it can: it must have tiles, and every
// dinosaur kind and special tile kind it deals must exist.
std::string Unplayable(const Map& map) {
    if (map.GetNode()->GetComponentsInChildren<Mahjong>().empty()) return "it has no tiles";
    if (map.monsters.empty()) return "it has no dinosaur kinds";
    for (const auto& kind : map.monsters)
        if (!kind) return "one of its dinosaur kinds is missing";
    for (const auto& special : map.strangeTiles)
        if (!special) return "one of its special tiles is missing";
    return {};
}
} // namespace

int ResourcesManager::RandomIndex() const {
    const int count = static_cast<int>(_maps.size());
    // The clamp caps the lower bound at the last index: with 10 templates and ignoreFirstMapRandom
    // 12, the draw starts at 9. It needs at least one template, which GetMap checks first.
    return Engine::Random::Range(std::clamp(ignoreFirstMapRandom, 0, count - 1), count);
}

Map* ResourcesManager::GetMap() {
    if (mapLast) return mapLast.Get();
    if (_maps.empty()) return nullptr;
    // Levels count from 1 and templates from 0: with 5 templates, level 5 plays Map4 and level 6
    // goes to the random draw.
    int i = (DATAMANAGER ? DATAMANAGER->GetLevel() : DataManager::DEFAULT_LEVEL) - 1;
    if (i >= static_cast<int>(_maps.size())) i = RandomIndex();
    mapLast = _GetMap(i);
    if (!mapLast) mapLast = Fallback(i);
    return mapLast.Get();
}

Map* ResourcesManager::Fallback(int broken) {
    const int count = static_cast<int>(_maps.size());
    std::vector<int> others;
    // With 5 templates and number 2 broken, 3 and 4 are tried first, then 0 and 1 shuffled.
    for (int j = broken + 1; j < count; ++j)
        others.push_back(j);
    // After the sequence, the others in a random order: those the random draw may give first.
    std::vector<int> rest;
    for (int j = 0; j <= std::min(broken, count - 1); ++j)
        if (j != broken) rest.push_back(j);
    std::shuffle(rest.begin(), rest.end(), Engine::Random::Generator());
    // Stable, so the shuffled order survives inside both groups; templates below
    // ignoreFirstMapRandom are tried last.
    std::stable_partition(rest.begin(), rest.end(), [this](int j) { return j >= ignoreFirstMapRandom; });
    others.insert(others.end(), rest.begin(), rest.end());
    for (int j : others) {
        if (Map* map = _GetMap(j)) {
            Engine::Log::Error("board template " + MapPath(broken) + " cannot be played: this level plays " +
                               MapPath(j) + " instead");
            return map;
        }
    }
    Engine::Log::Error("no board template can be played");
    return nullptr;
}

Map* ResourcesManager::_GetMap(int num) {
    if (_maps.empty()) return nullptr;
    // The remainder keeps the sign of num; a negative one names no template.
    const int i = num % static_cast<int>(_maps.size());
    if (i < 0 || _unplayable[i]) return nullptr;
    if (!_maps[i]) {
        Map* map = AResourcesManager::Load<Map>(MapPath(i));
        const std::string why = map ? Unplayable(*map) : "it does not load as a board";
        if (!why.empty()) {
            Engine::Log::Error("board template " + MapPath(i) + " cannot be played: " + why);
            // Remembered so that later calls neither load nor log this template again.
            _unplayable[i] = true;
            return nullptr;
        }
        _maps[i] = map;
    }
    return _maps[i].Get();
}

int ResourcesManager::GetCount(const std::string& path, const std::string& exp) {
    auto star = exp.find('*');
    if (star == std::string::npos) return 0;
    std::string prefix = exp.substr(0, star), suffix = exp.substr(star + 1);
    std::set<std::string> names;
    std::error_code error;
    std::filesystem::path folder = Engine::Resources::Root() / path;
    // A folder that cannot be opened sets error, the loop is skipped and the count is 0.
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        if (it->is_regular_file(error)) names.insert(it->path().filename().string());
    int count = 0;
    // With Map0, Map1 and Map3 present, "Map*" plus their suffix counts 2.
    while (names.count(prefix + std::to_string(count) + suffix))
        ++count;
    return count;
}

} // namespace Velmora
