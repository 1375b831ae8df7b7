#pragma once
#include "Engine/Component.h"
#include "Engine/ListenerList.h"
#include "Engine/Object.h"

#include <memory>
#include <string>

namespace Engine {

class Keyboard;
class Text;

enum class InputContentType { Standard, Password };

// A line of text the player types. A press of the Button on its node (added when missing) opens
// the device keyboard (Keyboard) with the current text; what is typed shows at once, and when
// the keyboard closes the edit ends: confirmed or losing focus keeps the text, cancelled puts
// back the text from before, and onEndEdit runs with the final text in every case. The text is
// cut to characterLimit characters (0: no limit). textComponent shows it (one '*' per
// character for a password); placeholder is enabled only while the text is empty. Setting the
// text runs onValueChanged only when it changes.
class InputField final : public Component {
    ENGINE_COMPONENT(InputField)
public:
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    InputContentType contentType = InputContentType::Standard;
    ListenerList<std::string> onValueChanged;
    ListenerList<std::string> onEndEdit;

    void Fields(FieldIO& io) override;
    void Awake() override;
    void Update() override;
    // Leaving the screen ends an edit in progress, as losing focus does.
    void OnDisable() override;

    const std::string& GetText() const { return text_; }
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);

    // Opens the keyboard (what a press does); nothing happens where the device has none.
    void ActivateInputField();
    bool IsFocused() const { return keyboard_ != nullptr; }

private:
    std::string Limited(const std::string& text) const;
    void Refresh();
    void EndEdit();
    std::string Context() const;

    std::string text_;
    int characterLimit_ = 0;
    std::shared_ptr<Keyboard> keyboard_;
    std::string textBeforeEdit_;
};

} // namespace Engine
