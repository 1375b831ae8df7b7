/*
 * Ties one interface slot to one entry of PLAYER->team. Enabling the slot passes the saved entry
 * through DefineMonster, which refreshes the icon, writes the entry back and saves the team.
 */
#include "Src/Scripts/BMonsterTeam.h"

#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"

namespace Velmora {

void BMonsterTeam::Fields(Engine::FieldIO& io) {
    io("bSelect", bSelect);
    io("index", index);
    io("img", img);
    io("selector", selector);
}

void BMonsterTeam::OnEnable() {
    if (!PLAYER || index < 0 || static_cast<size_t>(index) >= PLAYER->team.size()) {
        Engine::Log::Error("team slot " + std::to_string(index) + " has no slot in the saved team",
                           GetNode()->Name());
        return;
    }
    DefineMonster(PLAYER->team[index].Get());
}

void BMonsterTeam::Update() {
    // Comparing first means SetActive is called only when the marker's state has to change.
    if (selector && selector->ActiveSelf() != selected) selector->SetActive(selected);
}

void BMonsterTeam::DefineMonster(Monster* mon) {
    monster = mon;
    if (img) {
        img->sprite = mon ? mon->monsterIcon : nullptr;
        img->GetNode()->SetActive(mon != nullptr);
    }
    // Without a player or a valid index the icon has still changed, but nothing is stored.
    if (!PLAYER || index < 0 || static_cast<size_t>(index) >= PLAYER->team.size()) return;
    PLAYER->team[index] = mon;
    PLAYER->SaveTeam();
}

} // namespace Velmora
