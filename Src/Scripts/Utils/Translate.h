#pragma once
#include <string>

namespace Engine {
class Node;
}

namespace Velmora {

// A text the game writes at run time (a message, a filled-in line), in the player's language:
// the English wording is the translation key. Without the tool kit, or without words, it stays
// as it is.
std::string Translate(const std::string& english, const Engine::Node* context = nullptr);

} // namespace Velmora
