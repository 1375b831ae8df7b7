/*
 * Keeps the team in the saved store as one dinosaur id per slot. The first load ever stores the
 * team set in the scene and marks its dinosaurs collected; later loads replace each slot with the
 * dinosaur whose id was stored, so the length of the list must be set beforehand.
 */
#include "Engine/Log.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "GameUtils/Scripts/Abstracts/AResourcesManager.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/StoreKeys.h"

namespace Velmora {

void Player::LoadTeam() {
    if (!ADataManager::GetBool(StoreKeys::FirstTeamSet, false)) {
        ADataManager::SetBool(StoreKeys::FirstTeamSet, true);
        for (const auto& monster : team)
            if (monster) ADataManager::SetBool(StoreKeys::Collected(monster->id), true);
        SaveTeam();
        return;
    }
    for (size_t i = 0; i < team.size(); ++i) {
        const int id = ADataManager::GetInt(StoreKeys::TeamSlot(i), 0);
        const std::string path = "Monsters/Monster" + std::to_string(id);
        // A stored id of 7 loads "Monsters/Monster7"; a slot with nothing stored reads as 0. A
        // failed load leaves the slot null, which SaveTeam then skips.
        team[i] = AResourcesManager::Load<Monster>(path);
        if (!team[i])
            Engine::Log::Error("saved team slot " + std::to_string(i) + " names dinosaur " +
                               std::to_string(id) + " but \"" + path +
                               "\" has no Monster; the slot stays empty");
    }
}

void Player::SaveTeam() {
    // An empty slot keeps what was stored for it.
    for (size_t i = 0; i < team.size(); ++i)
        if (team[i]) ADataManager::SetInt(StoreKeys::TeamSlot(i), team[i]->id);
}

} // namespace Velmora
