#pragma once
#include "Engine/Resources/DataAsset.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Sprite;
}

namespace Velmora::GameUtils {

// Everything the house advertisements show the player, in one data asset
// ("Ads/HouseAdCreatives") so it can be translated: the fixed texts and the creatives, each a
// picture with a line of text, shown in turn.
class HouseAdCreatives : public Engine::DataAssetOf<HouseAdCreatives> {
public:
    struct Creative {
        std::string id;
        std::shared_ptr<Engine::Sprite> picture;
        std::string line;
        // Shown once the player taps the advertisement.
        std::string clickedLine;

        void Fields(Engine::FieldIO& io);
    };

    static constexpr const char* ResourceName = "Ads/HouseAdCreatives";

    std::string label = "Advertisement";
    // {0} is replaced by the whole seconds left.
    std::string rewardCountdown = "Reward in {0}";
    std::string rewardEarned = "Reward earned!";
    std::string closeCountdown = "Close in {0}";
    std::vector<Creative> creatives;

    void Fields(Engine::FieldIO& io) override;

    // "{0}" in text replaced by seconds.
    static std::string Format(const std::string& text, int seconds);
};

} // namespace Velmora::GameUtils
