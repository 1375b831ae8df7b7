#pragma once
#include "Engine/Component.h"
#include "Engine/ListenerList.h"
#include "Engine/Object.h"

namespace Engine {

class Button;
class Image;

// An on/off switch. A press of the Button on its node (added when missing; touches reach it
// through TouchInput, and its interactable flag governs the toggle) flips it. Its graphic (the
// check mark) is enabled exactly while it is on; that is set before the listeners run, so a
// listener may restyle it after. Setting the value runs the listeners only when it changes.
// Open for derived toggles that restyle the graphic; they call the base steps they override.
class Toggle : public Component {
    ENGINE_COMPONENT(Toggle)
public:
    Ref<Image> graphic;
    ListenerList<bool> onValueChanged;

    void Fields(FieldIO& io) override;
    void Awake() override;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Button* GetButton() const { return button_.Get(); }

private:
    void ShowGraphic();

    bool isOn_ = true;
    Ref<Button> button_;
};

} // namespace Engine
