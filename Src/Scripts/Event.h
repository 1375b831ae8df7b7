#pragma once
#include <functional>
#include <vector>

namespace Velmora {

// An event with one argument: listeners run in the order they were added.
template <class Arg> class Event {
public:
    void AddListener(std::function<void(Arg)> listener) { listeners_.push_back(std::move(listener)); }
    void Invoke(Arg arg) const {
        for (const auto& listener : listeners_)
            listener(arg);
    }

private:
    std::vector<std::function<void(Arg)>> listeners_;
};

} // namespace Velmora
