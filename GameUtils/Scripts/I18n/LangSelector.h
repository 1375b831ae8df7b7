#pragma once
#include "Engine/Component.h"
#include "Engine/Object.h"

#include <functional>
#include <string>

namespace Engine {
class Button;
class Image;
class Node;
class Text;
} // namespace Engine

namespace Velmora::GameUtils {

// One entry of the settings window's language list: the language's flag and, when the entry
// has a name label, the language's own name for itself; a press chooses the language. Its
// `current` mark shows while its language is the one in use.
class LangSelector : public Engine::Component {
    ENGINE_COMPONENT(LangSelector)
public:
    // The key each table translates into its language's own name ("Français" in FR).
    static constexpr const char* NAME_KEY = "Language name";

    Engine::Ref<Engine::Button> bLang;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Text> tName;
    Engine::Ref<Engine::Node> current;

    void Fields(Engine::FieldIO& io) override;
    // Replaces any earlier set-up: a press sets lang as the current language, then calls
    // onChoose (when given).
    void Init(const std::string& lang, std::function<void()> onChoose);
    const std::string& Lang() const { return _lang; }
    // Shows the mark when this entry's language is the one in use, hides it otherwise.
    void MarkCurrent();

private:
    std::string _lang;
};

} // namespace Velmora::GameUtils
