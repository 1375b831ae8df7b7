#pragma once
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <string>
#include <vector>

namespace Engine {
class Button;
class Image;
class Node;
class Text;
} // namespace Engine

namespace Velmora {

class Monster;

// The collection panel's own lines around its entries: how many kinds have been met, each
// entry's name under its picture (hidden until met), and a card with the kind's picture,
// statistics and next stage when an entry is touched. Its close button, or a touch anywhere
// on it, closes it.
class DexPanel : public VLBehaviour {
    ENGINE_COMPONENT(DexPanel)
public:
    Engine::Ref<Engine::Text> tMet;
    // Parallel lists, one entry per kind: its touch button, its kind, its name and where it shows.
    std::vector<Engine::Ref<Engine::Button>> entries;
    std::vector<Engine::Ref<Monster>> kinds;
    std::vector<std::string> names;
    std::vector<Engine::Ref<Engine::Text>> tNames;
    Engine::Ref<Engine::Node> card;
    Engine::Ref<Engine::Button> bCard;
    Engine::Ref<Engine::Button> bCloseCard;
    Engine::Ref<Engine::Image> iCard;
    Engine::Ref<Engine::Text> tCardName;
    // The scene's collection panel, for the back key.
    static Engine::Ref<DexPanel> instance;
    // Health and force, speed and range, then the next stage.
    std::vector<Engine::Ref<Engine::Text>> tCardLines;

    void Fields(Engine::FieldIO& io) override;
    void Awake() override;
    // Recounts and renames each time the panel opens; the card starts closed.
    void OnEnable() override;

    // Opens the card of entry i.
    void ShowCard(size_t i);
    // Closes the kind's card; false when none was open.
    bool CloseCard();
    int MetCount() const;

private:
    std::string NameOf(const Monster* kind) const;
};

} // namespace Velmora
