#include "Src/Scripts/GameComponents.h"

#include "Engine/ComponentRegistry.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Menus/MenuHome.h"
#include "Src/Scripts/Menus/MenuLose.h"
#include "Src/Scripts/Menus/MenuWin.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/DataManager.h"
#include "Src/Scripts/Utils/ResourcesManager.h"
#include "Src/Scripts/Utils/Shortcut.h"
// --- special tiles and swap controls: includes ---
#include "Src/Scripts/SpecialTiles/ArrowCatch.h"
#include "Src/Scripts/SpecialTiles/SpecialTiles.h"
#include "Src/Scripts/SpecialTiles/TileBomb.h"
#include "Src/Scripts/SpecialTiles/TileHorizontal.h"
#include "Src/Scripts/SpecialTiles/TileVertical.h"
#include "Src/Scripts/SwapPlaces.h"
// --- end special tiles and swap controls: includes ---
// --- screens and collection: includes ---
#include "Src/Scripts/DinoDex.h"
#include "Src/Scripts/Menus/Backdrop.h"
#include "Src/Scripts/MonsterDex.h"
// --- end screens and collection: includes ---
// --- bonuses and team screen: includes ---
#include "Src/Scripts/BMonsterChoice.h"
#include "Src/Scripts/BMonsterTeam.h"
#include "Src/Scripts/Bonuses/BonusBarButton.h"
#include "Src/Scripts/Bonuses/DestroyCreatedDino.h"
#include "Src/Scripts/Bonuses/EvolveTile.h"
#include "Src/Scripts/Bonuses/Legendary.h"
#include "Src/Scripts/Bonuses/Notice.h"
#include "Src/Scripts/Bonuses/Switch.h"
#include "Src/Scripts/LegendaryButton.h"
#include "Src/Scripts/TeamScreen.h"
// --- end bonuses and team screen: includes ---
// --- battle: includes ---
#include "Src/Scripts/MonsterAnim.h"
#include "Src/Scripts/TimedEffect.h"
// --- end battle: includes ---
// --- presentation: includes ---
#include "Src/Scripts/DexPanel.h"
#include "Src/Scripts/Menus/ResultPanel.h"
#include "Src/Scripts/Presentation/BattleHud.h"
#include "Src/Scripts/Presentation/FirstTips.h"
#include "Src/Scripts/Presentation/PlaceCounters.h"
// --- end presentation: includes ---

namespace Velmora {

void RegisterGameComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<Game>();
    ComponentRegistry::Register<DataManager>();
    ComponentRegistry::Register<ResourcesManager>();
    ComponentRegistry::Register<Player>();
    ComponentRegistry::Register<Cam>();
    ComponentRegistry::Register<Shortcut>();
    ComponentRegistry::Register<Map>();
    ComponentRegistry::Register<Mahjong>();
    ComponentRegistry::Register<Monster>();
    ComponentRegistry::Register<MenuHome>();
    ComponentRegistry::Register<MenuGame>();
    ComponentRegistry::Register<MenuLose>();
    ComponentRegistry::Register<MenuWin>();
    // --- special tiles and swap controls: registrations ---
    ComponentRegistry::Register<TileBomb>();
    ComponentRegistry::Register<TileHorizontal>();
    ComponentRegistry::Register<TileVertical>();
    ComponentRegistry::Register<ArrowCatch>();
    ComponentRegistry::Register<SwapPlaces>();
    // --- end special tiles and swap controls: registrations ---
    // --- screens and collection: registrations ---
    ComponentRegistry::Register<DinoDex>();
    ComponentRegistry::Register<MonsterDex>();
    ComponentRegistry::Register<Backdrop>();
    // --- end screens and collection: registrations ---
    // --- bonuses and team screen: registrations ---
    ComponentRegistry::Register<EvolveTile>();
    ComponentRegistry::Register<Switch>();
    ComponentRegistry::Register<DestroyCreatedDino>();
    ComponentRegistry::Register<Legendary>();
    ComponentRegistry::Register<LegendaryButton>();
    ComponentRegistry::Register<BonusBarButton>();
    ComponentRegistry::Register<Notice>();
    ComponentRegistry::Register<BMonsterTeam>();
    ComponentRegistry::Register<BMonsterChoice>();
    ComponentRegistry::Register<TeamScreen>();
    // --- end bonuses and team screen: registrations ---
    // --- battle: registrations ---
    ComponentRegistry::Register<MonsterAnim>();
    ComponentRegistry::Register<TimedEffect>();
    // --- end battle: registrations ---
    // --- presentation: registrations ---
    ComponentRegistry::Register<BattleHud>();
    ComponentRegistry::Register<ResultPanel>();
    ComponentRegistry::Register<PlaceCounters>();
    ComponentRegistry::Register<DexPanel>();
    ComponentRegistry::Register<FirstTips>();
    // --- end presentation: registrations ---
}

} // namespace Velmora
