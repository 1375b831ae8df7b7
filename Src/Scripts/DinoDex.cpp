/*
 * Shows one kind's picture on its own node. Awake finds the image, sets the sprite and remembers
 * the shadow setting; OnEnable looks up the met state afresh and leaves the drawing to
 * MonsterDex::Show.
 */
#include "Src/Scripts/DinoDex.h"

#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/UI/Image.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/MonsterDex.h"

namespace Velmora {

void DinoDex::Fields(Engine::FieldIO& io) {
    io("monster", monster);
}

void DinoDex::Awake() {
    VLBehaviour::Awake();
    image = GetNode()->GetComponent<Engine::Image>();
    if (!image || !monster) {
        Engine::Log::Error("collection entry without its image or dinosaur", GetNode()->Name());
        return;
    }
    image->sprite = monster->monsterIcon;
    // Read before this component first passes the image to MonsterDex::Show.
    _hasShadow = image->shadow;
}

void DinoDex::OnEnable() {
    if (!image || !monster) return;
    const bool met = MonsterDex::IsMet(*monster);
    if (met) Engine::Log::Info("DinoDex : kind met", GetNode()->Name());
    MonsterDex::Show(*image, met, _hasShadow);
}

} // namespace Velmora
