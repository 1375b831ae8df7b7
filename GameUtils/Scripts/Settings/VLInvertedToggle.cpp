#include "GameUtils/Scripts/Settings/VLInvertedToggle.h"

#include "Engine/UI/Image.h"

namespace Velmora::GameUtils {

void VLInvertedToggle::Awake() {
    Toggle::Awake();
    onValueChanged.AddListener([this](bool isOn) { Invert(isOn); });
}

void VLInvertedToggle::Start() {
    Toggle::Start();
    Invert(IsOn());
}

void VLInvertedToggle::Invert(bool isOn) {
    Engine::Image* mark = graphic.Get();
    if (!mark) return;
    // The base toggle hides its mark while off; this one keeps it drawn and fades it instead.
    mark->SetEnabled(true);
    mark->color.a = isOn ? 0.0f : 1.0f;
}

} // namespace Velmora::GameUtils
