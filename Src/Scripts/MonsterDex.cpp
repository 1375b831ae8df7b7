/*
 * Paints a collection picture according to the met flag, which Monster::Start stores when a
 * player's unit first appears. OnEnable reads the flag afresh, so a kind met in the meantime shows
 * in full at the next opening.
 */
#include "Src/Scripts/MonsterDex.h"

#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/UI/Image.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Utils/StoreKeys.h"

namespace Velmora {

void MonsterDex::Fields(Engine::FieldIO& io) {
    io("image", image);
    io("monster", monster);
}

// The shadow is read before any Show, which turns it off for an unmet kind and would hide the
// scene's choice.
void MonsterDex::Awake() {
    VLBehaviour::Awake();
    // The scene gives an entry a shadow by switching it on for its image.
    _hasShadow = image && image->shadow;
}

void MonsterDex::OnEnable() {
    if (!image || !monster) {
        Engine::Log::Error("collection entry without its image or dinosaur", GetNode()->Name());
        return;
    }
    Show(*image, IsMet(*monster), _hasShadow);
}

bool MonsterDex::IsMet(const Monster& monster) {
    return ADataManager::GetBool(StoreKeys::Collected(monster.id), false);
}

void MonsterDex::Show(Engine::Image& image, bool met, bool hasShadow) {
    image.color = met ? Engine::Color(1, 1, 1, 1) : Engine::Color(0, 0, 0, 0.3f);
    if (hasShadow) image.shadow = met;
}

} // namespace Velmora
