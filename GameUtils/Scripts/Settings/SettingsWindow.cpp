#include "GameUtils/Scripts/Settings/SettingsWindow.h"

#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"

namespace Velmora::GameUtils {

void SettingsWindow::Fields(Engine::FieldIO& io) {
    io("bClose", bClose);
    io("bCloseBlackBG", bCloseBlackBG);
}

void SettingsWindow::Awake() { GetNode()->SetActive(false); }

void SettingsWindow::Init() {
    for (Engine::Button* button : {bClose.Get(), bCloseBlackBG.Get()})
        if (button) button->AddListener([this] { Close(); });
}

void SettingsWindow::Show() { GetNode()->SetActive(true); }

void SettingsWindow::Close() { GetNode()->SetActive(false); }

} // namespace Velmora::GameUtils
