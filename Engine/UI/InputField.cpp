/*
 * Runs one text edit from press to end. The button's listener opens a Keyboard, Update polls it
 * and copies its text in through SetText, and EndEdit drops it and reports the result. A non-null
 * keyboard_ is the mark of an edit in progress. Once loaded, text_ is written through Limited and
 * followed by Refresh, so the cut and the displayed text stay in step.
 */
#include "Engine/UI/InputField.h"

#include "Engine/Device/Keyboard.h"
#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"

namespace Engine {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts code points:
// "é" is C3 A9 and counts once.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

size_t CharacterCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

} // namespace

void InputField::Fields(FieldIO& io) {
    io("text", text_);
    io("characterLimit", characterLimit_);
    io("contentType", contentType);
    io("textComponent", textComponent);
    io("placeholder", placeholder);
}

std::string InputField::Context() const {
    return "InputField on " + GetNode()->Name();
}

void InputField::Awake() {
    Button* button = GetNode()->GetComponent<Button>();
    if (!button) button = GetNode()->AddComponent<Button>();
    Ref<InputField> self(this);
    button->AddListener([self] {
        if (InputField* f = self.Get()) f->ActivateInputField();
    });
    text_ = Limited(text_);
    Refresh();
}

// Cuts at the first byte of the character that goes over the limit, so no multi-byte character is
// split: limit 2 on "aéb" stops at byte 3 and returns "aé".
std::string InputField::Limited(const std::string& text) const {
    if (characterLimit_ <= 0) return text;
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (!IsContinuation(static_cast<unsigned char>(text[i])) &&
            ++count > static_cast<size_t>(characterLimit_))
            return text.substr(0, i);
    return text;
}

void InputField::SetText(const std::string& text) {
    std::string before = text_;
    SetTextWithoutNotify(text);
    if (text_ != before) onValueChanged.Invoke(Context(), text_);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    text_ = Limited(text);
    Refresh();
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit;
    SetText(text_);
}

void InputField::Refresh() {
    if (Text* shown = textComponent.Get())
        shown->text =
            contentType == InputContentType::Password ? std::string(CharacterCount(text_), '*') : text_;
    if (Text* hint = placeholder.Get()) hint->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    // A second press during an edit must not overwrite textBeforeEdit_, which cancelling restores.
    if (keyboard_) return;
    Keyboard::Settings settings;
    settings.text = text_;
    settings.secure = contentType == InputContentType::Password;
    settings.autocorrection = !settings.secure;
    settings.characterLimit = characterLimit_;
    if (Text* hint = placeholder.Get()) settings.placeholder = hint->text;
    keyboard_ = Keyboard::Open(settings);
    textBeforeEdit_ = text_;
}

void InputField::Update() {
    if (!keyboard_) return;
    bool canceled = keyboard_->GetStatus() == Keyboard::Status::Canceled;
    if (!canceled && keyboard_->Text() != text_) SetText(keyboard_->Text());
    if (keyboard_->Active()) return;
    // Earlier frames may have copied typed text into text_, so the old text has to be set back.
    if (canceled) SetText(textBeforeEdit_);
    EndEdit();
}

void InputField::OnDisable() {
    if (!keyboard_) return;
    keyboard_->LoseFocus();
    if (keyboard_->Text() != text_) SetText(keyboard_->Text());
    EndEdit();
}

void InputField::EndEdit() {
    // Cleared before the listeners run, so one of them may open a new edit.
    keyboard_.reset();
    onEndEdit.Invoke(Context(), text_);
}

} // namespace Engine
