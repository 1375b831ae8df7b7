#pragma once
#include <string>
#include <vector>

namespace Engine {
class Node;
}

namespace Velmora::GameTexts {

// The player-visible line stored under key in the game's messages table (Texts/Messages), with
// {0}, {1}, ... replaced by args. A missing table or key logs once and shows the key itself.
// context names the node showing it, for the translation log.
std::string Get(const std::string& key, const std::vector<std::string>& args = {},
                const Engine::Node* context = nullptr);

} // namespace Velmora::GameTexts
