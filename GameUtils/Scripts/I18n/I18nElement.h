#pragma once
#include "Engine/Object.h"
#include "GameUtils/Scripts/BaseManager.h"

#include <string>

namespace Engine {
class Text;
}

namespace Velmora::GameUtils {

// A translated text: the Text on its node holds, as made, the translation key; from its
// creation on, and after every change of language, it shows the key's translation.
class I18nElement : public BaseManager {
    ENGINE_COMPONENT(I18nElement)
public:
    // Takes the key from the node's Text, shows its translation and registers with the
    // localisation manager; a node without a Text is logged and left alone.
    void Awake() override;
    void OnDestroyNotQuitting() override;

    void UpdateText();
    const std::string& Key() const { return _key; }

private:
    std::string _key;
    Engine::Ref<Engine::Text> _text;
};

} // namespace Velmora::GameUtils
