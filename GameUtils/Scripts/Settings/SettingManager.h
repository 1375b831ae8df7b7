#pragma once
#include "Engine/Object.h"
#include "GameUtils/Scripts/BaseManager.h"

namespace Velmora::GameUtils {

class SettingsWindow;

// Makes the settings window once, as a child of its node, and shows it on request.
class SettingManager : public BaseManager {
    ENGINE_COMPONENT(SettingManager)
public:
    // The tool kit's own window; the configuration may name the game's own instead.
    Engine::Ref<SettingsWindow> defaultSettingsWindowTemplate;
    Engine::Ref<SettingsWindow> settingsWindow;

    void Fields(Engine::FieldIO& io) override;
    // Stores itself in the root and makes the window (hidden until shown).
    void Awake() override;

    void Show();
};

} // namespace Velmora::GameUtils
