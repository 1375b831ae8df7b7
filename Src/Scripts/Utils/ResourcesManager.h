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

    Map* GetMap();
    Map* _GetMap(int num);
    // Templates named like exp (one "*" for the number) under the resource folder's path,
    // counted from 0 up to the first missing number.
    static int GetCount(const std::string& path, const std::string& exp);

private:
    std::vector<Engine::Ref<Map>> _maps;
};

} // namespace Velmora
