#pragma once
#include "Engine/Component.h"
#include "Engine/ListenerList.h"

#include <functional>

namespace Engine {

// A pressable element: a touch on its RectTransform's rectangle (see TouchInput) or Press()
// runs its listeners in the order they were added.
class Button final : public Component {
    ENGINE_COMPONENT(Button)
public:
    using ListenerId = ListenerList<>::ListenerId;

    // A button that is not interactable still catches touches but does nothing with them.
    bool interactable = true;

    void Fields(FieldIO& io) override;

    ListenerId AddListener(std::function<void()> listener) {
        return listeners_.AddListener(std::move(listener));
    }
    // False when no listener has that id.
    bool RemoveListener(ListenerId id) { return listeners_.RemoveListener(id); }
    void RemoveAllListeners() { listeners_.RemoveAllListeners(); }
    size_t ListenerCount() const { return listeners_.ListenerCount(); }

    // Runs the listeners registered when the press starts (whatever they add or remove applies
    // to the next press). A listener that throws is logged; the others still run.
    void Press();

private:
    ListenerList<> listeners_;
};

} // namespace Engine
