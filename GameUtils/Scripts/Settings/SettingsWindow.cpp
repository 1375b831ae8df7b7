#include "GameUtils/Scripts/Settings/SettingsWindow.h"

#include "Engine/Device/Screen.h"
#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"

namespace Velmora::GameUtils {

void SettingsWindow::Fields(Engine::FieldIO& io) {
    io("bClose", bClose);
    io("bCloseBlackBG", bCloseBlackBG);
}

void SettingsWindow::Awake() {
    GetNode()->SetActive(false);
}

void SettingsWindow::Init() {
    // A landscape screen scales the portrait layout mostly by its height, so it fits.
    if (auto* canvas = GetNode()->GetComponentInParent<Engine::Canvas>())
        canvas->matchWidthOrHeight = Engine::Screen::Width() > Engine::Screen::Height() ? 0.69f : 0.0f;
    for (Engine::Button* button : {bClose.Get(), bCloseBlackBG.Get()})
        if (button) button->AddListener([this] { Close(); });
}

void SettingsWindow::Show() {
    GetNode()->SetActive(true);
}

void SettingsWindow::Close() {
    GetNode()->SetActive(false);
}

} // namespace Velmora::GameUtils
