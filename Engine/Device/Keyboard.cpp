/*
 * Keeps the one text entry session a device can have open, editing its UTF-8 text until it is
 * confirmed, cancelled or loses focus. Open replaces the session, and later edits are ignored once
 * it has closed. Holders of a closed keyboard can still read its final text and status.
 */
#include "Engine/Device/Keyboard.h"

#include <SDL.h>

namespace Engine {
namespace {
std::shared_ptr<Keyboard>& OpenKeyboard() {
    static std::shared_ptr<Keyboard> keyboard;
    return keyboard;
}
bool g_supported = true;

size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
} // namespace

// text_ copies from the member because the parameter has been moved from; this relies on settings_
// being declared first.
Keyboard::Keyboard(Settings settings) : settings_(std::move(settings)), text_(settings_.text) {}

std::shared_ptr<Keyboard> Keyboard::Open(const Settings& settings) {
    if (!g_supported) return nullptr;
    // Closing the previous keyboard stops SDL text input, so it must come before the start below.
    if (auto& previous = OpenKeyboard(); previous && previous->Active()) previous->LoseFocus();
    OpenKeyboard() = std::make_shared<Keyboard>(settings);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
    return OpenKeyboard();
}

std::shared_ptr<Keyboard> Keyboard::Current() {
    auto& k = OpenKeyboard();
    return k && k->Active() ? k : nullptr;
}

void Keyboard::SetSupported(bool supported) {
    g_supported = supported;
}

void Keyboard::Type(const std::string& utf8) {
    if (!Active()) return;
    if (!settings_.multiline && utf8.find('\n') != std::string::npos) return;
    // Input is taken whole or not at all: with a limit of 5, "ef" after "abcd" adds nothing.
    if (settings_.characterLimit > 0 &&
        Utf8Length(text_) + Utf8Length(utf8) > static_cast<size_t>(settings_.characterLimit))
        return;
    text_ += utf8;
}

void Keyboard::Backspace() {
    if (!Active() || text_.empty()) return;
    size_t i = text_.size() - 1;
    // Steps back to the character's lead byte, so the erase never leaves half a character.
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80)
        --i;
    text_.erase(i);
}

void Keyboard::Submit() {
    Close(Status::Done);
}
void Keyboard::Cancel() {
    Close(Status::Canceled);
}
void Keyboard::LoseFocus() {
    Close(Status::LostFocus);
}

void Keyboard::Close(Status status) {
    // The first closing status wins; later calls change nothing.
    if (!Active()) return;
    status_ = status;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

} // namespace Engine
