#pragma once
#include "Engine/Object.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Velmora {

class Mahjong;

// Base of the four bonuses: a stored count of uses, its texts, a use button that spends one and
// a reward button that asks for a rewarded advertisement worth three more.
class Bonus : public VLBehaviour {
public:
    // Uses granted the first time the bonus starts on this installation.
    int firstStartNb = 1;
    // Store key of the count.
    std::string bonusDataName;
    Engine::Ref<Engine::Button> bUse;
    Engine::Ref<Engine::Button> bReward;
    Engine::Ref<Engine::Text> tNb;
    std::vector<Engine::Ref<Engine::Text>> tNbs;

    static constexpr int RewardUses = 3;

    void Fields(Engine::FieldIO& io) override;
    // The first-start grant, the two buttons, then the display.
    void Start() override;

    // Spends one use; subclasses run this first, then their effect.
    virtual void UseBonus();
    // The effect once the player has chosen the tiles it needs.
    virtual void EffectAfterSelection() {}
    virtual void UpdateBonuses();
    // Ends a bonus that asked for tiles: the bar closed, the choice cleared, the tiles shrunk back.
    virtual void EndBonus();
    void AddBonuses(int value);

    // Tiles this bonus asks the player to choose (the player's selection mode while it waits).
    virtual int TilesNeeded() const { return 0; }
    // Whether a touched tile can be chosen for this bonus.
    virtual bool Accepts(const Mahjong& /*tile*/) const { return true; }

    int Count() const;

protected:
    // The count on the texts and the use button pressable exactly when it is not 0.
    void ShowCount();

private:
    void OnUse();
    void OnReward();
};

} // namespace Velmora
