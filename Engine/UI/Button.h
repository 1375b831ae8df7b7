#pragma once
#include "Engine/Component.h"

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

// A pressable element: a touch on its RectTransform's rectangle (see TouchInput) or Press()
// runs its listeners in the order they were added.
class Button final : public Component {
    ENGINE_COMPONENT(Button)
public:
    using ListenerId = int;

    // A button that is not interactable still catches touches but does nothing with them.
    bool interactable = true;

    void Fields(FieldIO& io) override;

    ListenerId AddListener(std::function<void()> listener);
    // False when no listener has that id.
    bool RemoveListener(ListenerId id);
    void RemoveAllListeners();
    size_t ListenerCount() const { return listeners_.size(); }

    // Runs the listeners registered when the press starts (whatever they add or remove applies
    // to the next press). A listener that throws is logged; the others still run.
    void Press();

private:
    std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
    ListenerId nextId_ = 1;
};

} // namespace Engine
