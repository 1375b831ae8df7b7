#pragma once
#include "Engine/Component.h"
#include "Engine/Log.h"

#include <concepts>
#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Array helpers. The shuffles take an optional generator so a caller (or a test) can make them repeatable.
class VlArrayExtensions {
public:
    // Fisher-Yates from the back: each step swaps the last unshuffled slot with a random slot at or before
    // it.
    template <typename T, std::uniform_random_bit_generator Generator>
    static std::vector<T>& RandomSelf(std::vector<T>& that, Generator& generator) {
        for (std::size_t n = that.size(); n > 1;) {
            std::uniform_int_distribution<std::size_t> pick(0, n - 1);
            const std::size_t k = pick(generator);
            --n;
            std::swap(that[n], that[k]);
        }
        return that;
    }

    template <typename T> static std::vector<T>& RandomSelf(std::vector<T>& that) {
        std::mt19937 generator(std::random_device{}());
        return RandomSelf(that, generator);
    }

    template <typename T, std::uniform_random_bit_generator Generator>
    static std::vector<T> Random(const std::vector<T>& that, Generator& generator) {
        std::vector<T> copy = that;
        RandomSelf(copy, generator);
        return copy;
    }

    template <typename T> static std::vector<T> Random(const std::vector<T>& that) {
        std::vector<T> copy = that;
        RandomSelf(copy);
        return copy;
    }

    // An index past the end is logged and leaves the copy whole.
    template <typename T> static std::vector<T> RemoveAt(const std::vector<T>& that, std::size_t index) {
        if (index >= that.size()) {
            Engine::Log::Error("RemoveAt index " + std::to_string(index) + " is out of range for " +
                                   std::to_string(that.size()) + " elements",
                               "VlArrayExtensions");
            return that;
        }
        std::vector<T> result;
        result.reserve(that.size() - 1);
        result.insert(result.end(), that.begin(), that.begin() + static_cast<std::ptrdiff_t>(index));
        result.insert(result.end(), that.begin() + static_cast<std::ptrdiff_t>(index) + 1, that.end());
        return result;
    }

    // The components whose own enabled flag is set, in order; null entries are dropped.
    template <std::derived_from<Engine::Component> T>
    static std::vector<T*> RemoveDisable(const std::vector<T*>& that) {
        std::vector<T*> result;
        for (T* component : that)
            if (component != nullptr && component->Enabled()) result.push_back(component);
        return result;
    }
};
