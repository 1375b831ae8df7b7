#pragma once
#include "Engine/Log.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// The listeners of an event (a button's press, a widget's change, a game event), called in the
// order they were added; an id removes one. An invocation calls the listeners registered when it
// starts (what they add or remove applies to the next one); a listener that throws is logged and
// the others still run.
template <class... Args> class ListenerList {
public:
    using ListenerId = int;

    ListenerId AddListener(std::function<void(Args...)> listener) {
        ListenerId id = nextId_++;
        listeners_.emplace_back(id, std::move(listener));
        return id;
    }
    // False when no listener has that id.
    bool RemoveListener(ListenerId id) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](auto& l) { return l.first == id; });
        if (it == listeners_.end()) return false;
        listeners_.erase(it);
        return true;
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    // context names the widget in log lines.
    void Invoke(const std::string& context, Args... args) {
        auto listeners = listeners_;
        for (auto& [id, listener] : listeners) {
            if (!listener) continue;
            try {
                listener(args...);
            } catch (const std::exception& e) {
                Log::Error(std::string("listener threw: ") + e.what(), context);
            } catch (...) {
                Log::Error("listener threw an unknown exception", context);
            }
        }
    }

private:
    std::vector<std::pair<ListenerId, std::function<void(Args...)>>> listeners_;
    ListenerId nextId_ = 1;
};

} // namespace Engine
