#pragma once
#include "Engine/Object.h"

#include <string>
#include <vector>

namespace Engine {
class Node;
}

namespace Velmora::Feedback {

// Sound effects and haptics through the tool kit root; silent when the root or its manager is
// absent (tests, tools).
void PlayEffect(const std::string& soundName, float volume = 1.0f, const std::string& key = "",
                float delta = 0.03f);
void PlayEffect(const std::string& soundName, float volume, float pitch, const std::string& key = "",
                float delta = 0.03f);
// The game's usual varied effect: volume 1, a pitch drawn from [0.8, 1.2], delta 0.03.
void PlayEffectVaried(const std::string& soundName, const std::string& key = "");
void LightImpact();
// Starts the music when none sounds yet (the first home screen, or the first one after music was
// off at start); a theme already playing or paused goes on where it is.
void StartMusic(const std::string& musicName, float volume = 0.5f);

// A free tile that no place can take was touched: the places' pads flash briefly.
void FlashPlaces(const std::vector<Engine::Ref<Engine::Node>>& places);

} // namespace Velmora::Feedback
