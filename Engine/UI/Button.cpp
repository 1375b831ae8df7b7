#include "Engine/UI/Button.h"

#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Node.h"

#include <algorithm>
#include <exception>

namespace Engine {

void Button::Fields(FieldIO& io) {
    io("interactable", interactable);
}

Button::ListenerId Button::AddListener(std::function<void()> listener) {
    ListenerId id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

bool Button::RemoveListener(ListenerId id) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](auto& l) { return l.first == id; });
    if (it == listeners_.end()) return false;
    listeners_.erase(it);
    return true;
}

void Button::RemoveAllListeners() {
    listeners_.clear();
}

void Button::Press() {
    auto listeners = listeners_;
    std::string context = GetNode() ? "Button on " + GetNode()->Name() : "Button";
    for (auto& [id, listener] : listeners) {
        if (!listener) continue;
        try {
            listener();
        } catch (const std::exception& e) {
            Log::Error(std::string("button listener threw: ") + e.what(), context);
        } catch (...) {
            Log::Error("button listener threw an unknown exception", context);
        }
    }
}

} // namespace Engine
