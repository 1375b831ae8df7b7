/*
 * Caches the node's button and its MonsterDex entry's monster on waking; without an entry no
 * monster is set.
 */
#include "Src/Scripts/BMonsterChoice.h"

#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Src/Scripts/MonsterDex.h"

namespace Velmora {

void BMonsterChoice::Awake() {
    VLBehaviour::Awake();
    _bChoice = GetNode()->GetComponent<Engine::Button>();
    if (auto* entry = GetNode()->GetComponent<MonsterDex>()) _monster = entry->monster;
}

} // namespace Velmora
