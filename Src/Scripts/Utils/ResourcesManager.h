#pragma once
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <string>
#include <vector>

namespace Velmora {

class Map;

// The numbered board templates and the choice of one per level: levels follow the templates in
// order, then draw one at random, kept until that level is won.
class ResourcesManager : public VLBehaviour {
    ENGINE_COMPONENT(ResourcesManager)
public:
    static inline const std::string PATH_MAP = "Maps/";

    int ignoreFirstMapRandom = 0;
    int numberMaps = 0;
    // The template chosen for the current level; cleared when the level is won.
    Engine::Ref<Map> mapLast;

    void Fields(Engine::FieldIO& io) override;
    // Registration, then one empty cache cell per template.
    void Awake() override;

    // A template that cannot be played gives way to the next in sequence, else to another at random
    // (logged), so every level has a board whenever one template can be played.
    Map* GetMap();
    // None for a template that does not load or cannot be played (logged once).
    Map* _GetMap(int num);
    // Templates named like exp (one "*" for the number) under the resource folder's path,
    // counted from 0 up to the first missing number.
    static int GetCount(const std::string& path, const std::string& exp);

private:
    int RandomIndex() const;
    Map* Fallback(int broken);

    std::vector<Engine::Ref<Map>> _maps;
    std::vector<bool> _unplayable;
};

} // namespace Velmora
