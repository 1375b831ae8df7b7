/*
 * Binds the parts of the card and the banner strip to named fields; the house service fills them
 * with pictures, texts and listeners, testing each reference first, so an unset part is skipped.
 */
#include "GameUtils/Scripts/Ads/HouseAdView.h"

#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace Velmora::GameUtils {

void HouseAdView::Fields(Engine::FieldIO& io) {
    io("iPicture", iPicture);
    io("tLabel", tLabel);
    io("tLine", tLine);
    io("tCountdown", tCountdown);
    io("countdown", countdown);
    io("bCard", bCard);
    io("bClose", bClose);
}

void HouseBannerView::Fields(Engine::FieldIO& io) {
    io("iPicture", iPicture);
    io("tLabel", tLabel);
    io("tLine", tLine);
    io("bBanner", bBanner);
}

} // namespace Velmora::GameUtils
