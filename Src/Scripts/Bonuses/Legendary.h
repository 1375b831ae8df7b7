#pragma once
#include "Engine/Color.h"
#include "Src/Scripts/Bonuses/Bonus.h"

#include <vector>

namespace Engine {
class Image;
}

namespace Velmora {

class Mahjong;

// The legendary bonus: up to five random tiles of the board turn into the chosen legendary
// dinosaur and are gilded. Its window of choice buttons picks which legendary that is.
class Legendary : public Bonus {
    ENGINE_COMPONENT(Legendary)
public:
    // Colour of a gilded tile's second material.
    Engine::Color gold{1.0f, 0.8f, 0.25f, 1.0f};
    // Colour of a gilded tile's first material.
    Engine::Color goldStroke{0.85f, 0.6f, 0.1f, 1.0f};
    Engine::Ref<Engine::Image> iconLegendary;
    // Opens and closes legendaryWindow.
    Engine::Ref<Engine::Button> bLegendary;
    Engine::Ref<Engine::Button> bClose;
    Engine::Ref<Engine::Node> legendaryWindow;

    static constexpr int Draws = 5;

    void Fields(Engine::FieldIO& io) override;
    // The base step, the icon, the unlock of Silverwings, then the window's buttons.
    void Start() override;
    // The window's button while there are uses, the reward button at 0.
    void UpdateBonuses() override;
    // Spends one use and gilds up to five tiles; with no tile to turn, says so and spends nothing.
    void UseBonus() override;
    void UpdateLegendaryIcon();
    // Draws one tile not yet holding the legendary dinosaur and gilds it when its tween ends;
    // draws nothing when there is none.
    void SwitchToLegendary();

    // Board tiles that do not hold the legendary dinosaur, in dealing order.
    static std::vector<Mahjong*> Candidates();
    // Turns tile into the legendary dinosaur with the gold colours.
    void Gild(Mahjong& tile) const;
};

} // namespace Velmora
