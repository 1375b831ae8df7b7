/*
 * Keeps one button in step with whether the closed bonus bar can be brought back, and reopens the
 * bar on a tap. Update polls Offered and shows or hides the button's node to match. The tap asks
 * Offered again, so both follow the same rule.
 */
#include "Src/Scripts/Bonuses/BonusBarButton.h"

#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Src/Scripts/Feedback.h"
#include "Src/Scripts/Game.h"
#include "Src/Scripts/Menus/MenuGame.h"
#include "Src/Scripts/Player/Player.h"
#include "Src/Scripts/Utils/DataManager.h"

namespace Velmora {

void BonusBarButton::Fields(Engine::FieldIO& io) {
    io("bOpen", bOpen);
}

void BonusBarButton::Awake() {
    VLBehaviour::Awake();
    if (bOpen)
        bOpen->AddListener([] {
            // Conditions may have changed since the last Update; passing also proves GAME,
            // menuGame and bannerBonuses non-null for the lines below.
            if (!Offered()) return;
            Feedback::PlayEffect("SelectChange", 1.0f, "", 0.03f);
            GAME->menuGame->bannerBonuses->SetActive(true);
        });
}

bool BonusBarButton::Offered() {
    MenuGame* screen = GAME ? GAME->menuGame.Get() : nullptr;
    // Level 3 still fails the last test; level 4 is the first that can pass.
    return screen && screen->bannerBonuses && !screen->bannerBonuses->ActiveSelf() &&
           GAME->state() == States::Playing && PLAYER && !PLAYER->TilePhaseEnded() &&
           !PLAYER->bonusActivated && DATAMANAGER && DATAMANAGER->GetLevel() > 3;
}

void BonusBarButton::Update() {
    if (!bOpen) return;
    const bool shown = Offered();
    if (bOpen->GetNode()->ActiveSelf() != shown) bOpen->GetNode()->SetActive(shown);
}

} // namespace Velmora
