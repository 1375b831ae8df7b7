#pragma once
#include "Engine/Component.h"
#include "Engine/Object.h"

namespace Engine {
class Button;
class Node;
class Image;
class Text;
} // namespace Engine

namespace Velmora::GameUtils {

// The house service's full-screen card (template "Ads/HouseAdCard"): the parts it fills in.
// Its canvas draws above every other and its backdrop takes every touch while it is shown.
class HouseAdView : public Engine::Component {
    ENGINE_COMPONENT(HouseAdView)
public:
    Engine::Ref<Engine::Image> iPicture;
    Engine::Ref<Engine::Text> tLabel;
    Engine::Ref<Engine::Text> tLine;
    Engine::Ref<Engine::Text> tCountdown;
    // The pill behind tCountdown, shown while it has something to say.
    Engine::Ref<Engine::Node> countdown;
    Engine::Ref<Engine::Button> bCard;
    Engine::Ref<Engine::Button> bClose;

    void Fields(Engine::FieldIO& io) override;
};

// The house service's banner strip at the bottom of the screen (template "Ads/HouseBanner").
class HouseBannerView : public Engine::Component {
    ENGINE_COMPONENT(HouseBannerView)
public:
    Engine::Ref<Engine::Image> iPicture;
    Engine::Ref<Engine::Text> tLabel;
    Engine::Ref<Engine::Text> tLine;
    Engine::Ref<Engine::Button> bBanner;

    void Fields(Engine::FieldIO& io) override;
};

} // namespace Velmora::GameUtils
