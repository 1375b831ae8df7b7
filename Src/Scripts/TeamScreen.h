#pragma once
#include "Engine/Object.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <vector>

namespace Engine {
class Button;
}

namespace Velmora {

class BMonsterChoice;
class BMonsterTeam;

// The team screen, opened from the home screen: the saved team's slots above every dinosaur
// kind. Touching a slot picks it; touching a met kind puts it in the picked slot (a kind already
// in another slot trades places with it) and the team is stored at once.
class TeamScreen : public VLBehaviour {
    ENGINE_COMPONENT(TeamScreen)
public:
    // On the home screen.
    Engine::Ref<Engine::Button> bOpen;
    Engine::Ref<Engine::Button> bClose;
    Engine::Ref<Engine::Node> panel;
    std::vector<Engine::Ref<BMonsterTeam>> slots;
    std::vector<Engine::Ref<BMonsterChoice>> choices;
    // The scene's team screen, for the back key.
    static Engine::Ref<TeamScreen> instance;

    void Fields(Engine::FieldIO& io) override;
    // The buttons' handlers; the panel starts closed.
    void Awake() override;

    void Open();
    void Close();
    bool IsOpen() const;
    // Makes slot the one the next choice fills.
    void Pick(size_t slot);
    // Puts the choice's kind in the picked slot, or says why it cannot.
    void Choose(const BMonsterChoice& choice);
    size_t Picked() const { return _picked; }

private:
    size_t _picked = 0;
};

} // namespace Velmora
