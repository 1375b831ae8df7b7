/*
 * Flips isOn_ on a press of its node's button. Both setters write the state and then the graphic,
 * but only SetIsOn compares with the old value and notifies.
 */
#include "Engine/UI/Toggle.h"

#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"

namespace Engine {

void Toggle::Fields(FieldIO& io) {
    io("isOn", isOn_);
    io("graphic", graphic);
}

void Toggle::Awake() {
    Button* button = GetNode()->GetComponent<Button>();
    if (!button) button = GetNode()->AddComponent<Button>();
    button_ = button;
    // The listener holds a Ref, so a press after the toggle is destroyed does nothing.
    Ref<Toggle> self(this);
    button->AddListener([self] {
        if (Toggle* t = self.Get()) t->SetIsOn(!t->isOn_);
    });
    ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke("Toggle on " + GetNode()->Name(), on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Image* image = graphic.Get()) image->SetEnabled(isOn_);
}

} // namespace Engine
