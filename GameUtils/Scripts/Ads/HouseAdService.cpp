/*
 * Runs the advertisements on timers and reports their progress through queued callbacks. LoadAd
 * starts a countdown in the format's slot, Update ends it, and ShowAd then uses up that load and
 * fills the card, which Close takes down. The banner goes from its load straight to FillBanner,
 * which Update repeats at each refresh. Update has to be called regularly, as it both delivers the
 * queue and moves the timers. While showing_ is set, no format counts as ready and the banner's
 * refresh stands still. Either view can be null, so the code tests it before use.
 */
#include "GameUtils/Scripts/Ads/HouseAdService.h"

#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Resources/Resources.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/Ads/AdsMediationServices.h"
#include "GameUtils/Scripts/Ads/HouseAdCreatives.h"
#include "GameUtils/Scripts/Ads/HouseAdView.h"
#include "GameUtils/Scripts/I18n/I18nManager.h"
#include "GameUtils/Scripts/VLManager.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace Velmora::GameUtils {

namespace {

// Instantiates the template under parent and returns its View component, or null after logging an
// error. The copy is made inactive at once, so nothing appears until an advertisement is shown.
template <class View> View* MakeView(Engine::Node& parent, const char* path) {
    Engine::World* world = parent.GetWorld();
    auto original = Engine::Resources::LoadTemplate(path);
    if (!world || !original) {
        Engine::Log::Error("[GameUtils - Ads] the house advertisement template is missing", path);
        return nullptr;
    }
    Engine::Node* copy = world->Instantiate(*original, &parent);
    copy->SetActive(false);
    auto* view = copy->GetComponent<View>();
    if (!view) Engine::Log::Error("[GameUtils - Ads] the house advertisement template has no view", path);
    return view;
}

void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// A line of the creatives, written in English, in the player's language.
std::string Tr(const std::string& english) {
    // The English text itself is the lookup key. Without a manager it is returned as it is, and an
    // empty text is not looked up.
    VLManager* root = VLManager::instance.Get();
    I18nManager* i18n = root ? root->i18nManager.Get() : nullptr;
    return i18n && !english.empty() ? i18n->GetString(english) : english;
}

} // namespace

// Missing creatives or templates are logged but do not stop construction: loads, callbacks and
// revenue work without them. The listeners added here capture this, so the destructor has to
// remove them.
HouseAdService::HouseAdService(Engine::Node& parent, VLConfig::HouseAdSettings settings)
    : settings_(std::move(settings)),
      creatives_(Engine::Resources::Load<HouseAdCreatives>(HouseAdCreatives::ResourceName)) {
    if (!creatives_ || creatives_->creatives.empty())
        Engine::Log::Error("[GameUtils - Ads] no house advertisement creatives",
                           HouseAdCreatives::ResourceName);
    card_ = MakeView<HouseAdView>(parent, CardTemplate);
    banner_ = MakeView<HouseBannerView>(parent, BannerTemplate);
    if (card_ && card_->bClose) card_->bClose->AddListener([this] { Close(); });
    if (card_ && card_->bCard) card_->bCard->AddListener([this] { ClickCard(); });
    if (banner_ && banner_->bBanner) banner_->bBanner->AddListener([this] { ClickBanner(); });
    if (VLManager* root = VLManager::instance.Get(); root && root->i18nManager) {
        // The manager is kept so that the destructor removes the listener from the same one it was
        // added to.
        i18n_ = root->i18nManager;
        languageListener_ = i18n_->onChange.AddListener([this] { RefreshBannerTexts(); });
    }
}

// The views are not destroyed here, so their buttons must drop the listeners that point to this
// service. RemoveAllListeners also drops any that other code added to these buttons.
HouseAdService::~HouseAdService() {
    if (i18n_) i18n_->onChange.RemoveListener(languageListener_);
    if (card_ && card_->bClose) card_->bClose->RemoveAllListeners();
    if (card_ && card_->bCard) card_->bCard->RemoveAllListeners();
    if (banner_ && banner_->bBanner) banner_->bBanner->RemoveAllListeners();
}

void HouseAdService::Register() {
    AdsMediationServices::Register(
        RegisteredName, [](Engine::Node& parent) -> std::unique_ptr<AdsMediationService> {
            // Looked up when the service is created, not when it is registered, so Register can
            // run before the configuration exists. Without one, the default settings are used.
            VLManager* root = BaseManager::VLMANAGER.Get();
            VLConfig::HouseAdSettings settings =
                root && root->vlConfig ? root->vlConfig->HouseAds : VLConfig::HouseAdSettings{};
            return std::make_unique<HouseAdService>(parent, settings);
        });
}

HouseAdView* HouseAdService::Card() const {
    return card_.Get();
}
HouseBannerView* HouseAdService::Banner() const {
    return banner_.Get();
}

void HouseAdService::Initialize(std::function<void(const SdkConfiguration&)> onInitialized) {
    SdkConfiguration configuration;
    configuration.countryCode = settings_.countryCode;
    // Only the exact text "gdpr" selects Gdpr; anything else, an empty or differently cased text
    // included, gives Other.
    configuration.consentFlowUserGeography =
        settings_.consentGeography == "gdpr" ? ConsentGeography::Gdpr : ConsentGeography::Other;
    if (verbose_) Engine::Log::Info("[HouseAds] initialising for user " + userId_);
    // The callback is posted rather than called, so the caller has returned from Initialize before
    // it runs. The configuration is captured by value, as the local one is gone by then.
    queue_.Post("initialised", [onInitialized = std::move(onInitialized), configuration] {
        if (onInitialized) onInitialized(configuration);
    });
}

void HouseAdService::SetCallbacks(AdFormat format, AdCallbacks callbacks) {
    CallbacksOf(format) = std::move(callbacks);
}

void HouseAdService::LoadAd(AdFormat format, const std::string& adUnitId) {
    Slot& slot = SlotOf(format);
    slot.adUnitId = adUnitId;
    // A load that is ready or under way is kept and its delay does not restart. Only Update ends a
    // load, so even a delay of 0 is not finished on return from here. The banner's slot never
    // becomes ready, so a further load of a filled banner starts a new countdown.
    if (slot.ready || slot.loadingLeft) return;
    slot.loadingLeft = settings_.loadDelay;
}

bool HouseAdService::IsAdReady(AdFormat format, const std::string& adUnitId) const {
    const Slot& slot = SlotOf(format);
    // Besides a finished load, the unit must be the one last given to LoadAd and no card may be on
    // screen, whichever format that card has.
    return slot.ready && slot.adUnitId == adUnitId && !showing_;
}

// Describes the next impression and moves the rotation on by one, so it must be called once per
// impression. Full-screen formats and the banner share the counter: with 3 creatives, counter 4
// picks index 1 and becomes 5. Without creatives the identifier stays unset and the counter does
// not move.
AdInfo HouseAdService::NextInfo(AdFormat format, const std::string& adUnitId) {
    AdInfo info;
    info.adUnitIdentifier = adUnitId;
    info.format = AdFormatName(format);
    info.networkName = settings_.networkName;
    info.networkPlacement = std::string("house-") + AdFormatName(format);
    info.placement = format == AdFormat::Banner ? "MY_BANNER_PLACEMENT" : "";
    info.revenue = RevenueOf(format);
    if (creatives_ && !creatives_->creatives.empty()) {
        info.creativeIdentifier = creatives_->creatives[nextCreative_ % creatives_->creatives.size()].id;
        ++nextCreative_;
    }
    return info;
}

double HouseAdService::RevenueOf(AdFormat format) const {
    switch (format) {
    case AdFormat::Interstitial:
        return settings_.interstitialRevenue;
    case AdFormat::Rewarded:
        return settings_.rewardedRevenue;
    case AdFormat::Banner:
        return settings_.bannerRevenue;
    }
    return 0;
}

void HouseAdService::Paid(AdFormat format, const AdInfo& info) {
    // The totals change at once, while the callback waits in the queue; DescribeState can
    // therefore show revenue that has not been reported yet.
    revenuePaid_ += info.revenue;
    ++impressions_;
    auto& callbacks = CallbacksOf(format);
    // The callback is copied into the post, so a later SetCallbacks does not affect events already
    // queued. The other posts do the same.
    queue_.Post("revenue paid", [cb = callbacks.revenuePaid, info] {
        if (cb) cb(info.adUnitIdentifier, info);
    });
}

void HouseAdService::ShowAd(AdFormat format, const std::string& adUnitId) {
    auto& callbacks = CallbacksOf(format);
    // A refused show leaves the slot and the rotation untouched and is reported through
    // displayFailed, since the method returns nothing.
    if (!IsAdReady(format, adUnitId)) {
        AdError error{-23, showing_ ? "another advertisement is on screen" : "no advertisement is ready"};
        AdInfo info;
        info.adUnitIdentifier = adUnitId;
        info.format = AdFormatName(format);
        queue_.Post("display failed", [cb = callbacks.displayFailed, adUnitId, error, info] {
            if (cb) cb(adUnitId, error, info);
        });
        return;
    }
    // Each load pays for one show: the next one needs another LoadAd.
    SlotOf(format).ready = false;
    // NextInfo has to run before the creative is looked up below, because that lookup relies on
    // the counter having moved.
    showing_ = Showing{format, 0, false, NextInfo(format, adUnitId)};
    if (HouseAdView* card = card_.Get()) {
        // NextInfo has already advanced the counter, so the creative it chose is one back: with 3
        // creatives and the counter now 5, (5 - 1) % 3 is index 1.
        const auto* creative =
            creatives_ && !creatives_->creatives.empty()
                ? &creatives_->creatives[(nextCreative_ - 1) % creatives_->creatives.size()]
                : nullptr;
        if (card->iPicture && creative) card->iPicture->sprite = creative->picture;
        SetText(card->tLine, creative ? Tr(creative->line) : "");
        SetText(card->tLabel, creatives_ ? Tr(creatives_->label) : "");
        card->GetNode()->SetActive(true);
    }
    // Sets the countdown and the close button for zero elapsed time now, so the card does not
    // appear with those of the previous advertisement.
    UpdateCard();
    const AdInfo info = showing_->info;
    queue_.Post("displayed", [cb = callbacks.displayed, info] {
        if (cb) cb(info.adUnitIdentifier, info);
    });
    // Posted after "displayed", so the impression is announced before its revenue.
    Paid(format, info);
}

void HouseAdService::UpdateCard() {
    HouseAdView* card = card_.Get();
    if (!card || !showing_ || !creatives_) return;
    const bool rewarded = showing_->format == AdFormat::Rewarded;
    const float wait = rewarded ? settings_.rewardedDuration : settings_.interstitialCloseDelay;
    // Rounded up, so the number reaches 0 only when the wait is truly over: with a wait of 5 and
    // 4.2 elapsed, 0.8 is left and the card says 1.
    const int left = static_cast<int>(std::ceil(std::max(0.0f, wait - showing_->elapsed)));
    std::string line;
    // Texts are translated before the number goes in, because the lookup key is the text that
    // still holds {0}. An interstitial whose wait is over leaves the line empty, which hides the
    // countdown below.
    if (rewarded)
        line = showing_->rewarded ? Tr(creatives_->rewardEarned)
                                  : HouseAdCreatives::Format(Tr(creatives_->rewardCountdown), left);
    else if (left > 0)
        line = HouseAdCreatives::Format(Tr(creatives_->closeCountdown), left);
    SetText(card->tCountdown, line);
    if (card->countdown) card->countdown->SetActive(!line.empty());
    // A rewarded card can be closed at any time (losing the reward); an interstitial once its wait is over.
    if (card->bClose) card->bClose->GetNode()->SetActive(rewarded || left == 0);
}

// Returns true for as long as a card is up, even when it cannot be closed yet, so the caller does
// not act on the key behind it. It closes the card only when the close button is visible, which
// keeps an interstitial's wait in force.
bool HouseAdService::Back() {
    if (!showing_) return false;
    HouseAdView* card = card_.Get();
    if (card && card->bClose && card->bClose->GetNode()->ActiveInHierarchy()) Close();
    return true;
}

void HouseAdService::Close() {
    if (!showing_) return;
    // Copied before the reset, because the hidden callback still needs the format and info. A
    // second Close finds showing_ empty and posts nothing.
    const Showing shown = *showing_;
    showing_.reset();
    if (HouseAdView* card = card_.Get()) card->GetNode()->SetActive(false);
    queue_.Post("hidden", [cb = CallbacksOf(shown.format).hidden, info = shown.info] {
        if (cb) cb(info.adUnitIdentifier, info);
    });
}

void HouseAdService::ClickCard() {
    if (!showing_) return;
    // The creative is found by its id, not by the counter, which a banner filled in the meantime
    // could have moved. UpdateCard leaves tLine alone, so the new line stays until the next show.
    // Each further tap posts another "clicked".
    if (HouseAdView* card = card_.Get(); card && creatives_)
        for (const auto& creative : creatives_->creatives)
            if (creative.id == showing_->info.creativeIdentifier)
                SetText(card->tLine, Tr(creative.clickedLine));
    queue_.Post("clicked", [cb = CallbacksOf(showing_->format).clicked, info = showing_->info] {
        if (cb) cb(info.adUnitIdentifier, info);
    });
}

void HouseAdService::ClickBanner() {
    if (!bannerInfo_) return;
    if (HouseBannerView* banner = banner_.Get(); banner && creatives_)
        for (const auto& creative : creatives_->creatives)
            if (creative.id == bannerInfo_->creativeIdentifier)
                SetText(banner->tLine, Tr(creative.clickedLine));
    queue_.Post("clicked", [cb = CallbacksOf(AdFormat::Banner).clicked, info = *bannerInfo_] {
        if (cb) cb(info.adUnitIdentifier, info);
    });
}

void HouseAdService::CreateBanner(const std::string& adUnitId) {
    LoadAd(AdFormat::Banner, adUnitId);
}

void HouseAdService::SetBannerPlacement(const std::string&, const std::string&) {}

void HouseAdService::ShowBanner(const std::string& adUnitId) {
    // Calls for a unit other than the one last loaded are ignored.
    if (SlotOf(AdFormat::Banner).adUnitId != adUnitId) return;
    // The wish is remembered even when the banner has no content yet; the strip then stays hidden
    // until FillBanner activates it.
    bannerShown_ = true;
    if (HouseBannerView* banner = banner_.Get()) banner->GetNode()->SetActive(bannerInfo_.has_value());
}

void HouseAdService::HideBanner(const std::string& adUnitId) {
    if (SlotOf(AdFormat::Banner).adUnitId != adUnitId) return;
    // bannerInfo_ is kept, so a later ShowBanner brings the same content back at once. The refresh
    // timer keeps its remaining time while hidden.
    bannerShown_ = false;
    if (HouseBannerView* banner = banner_.Get()) banner->GetNode()->SetActive(false);
}

// Serves both the first load and each refresh: every call restarts the refresh timer, posts
// "loaded" and pays an impression, even if the strip is hidden at that moment.
void HouseAdService::FillBanner(const AdInfo& info) {
    bannerInfo_ = info;
    bannerRefreshLeft_ = settings_.bannerRefreshInterval;
    if (HouseBannerView* banner = banner_.Get()) {
        if (creatives_)
            for (const auto& creative : creatives_->creatives)
                if (creative.id == info.creativeIdentifier) {
                    if (banner->iPicture) banner->iPicture->sprite = creative.picture;
                    SetText(banner->tLine, Tr(creative.line));
                }
        SetText(banner->tLabel, creatives_ ? Tr(creatives_->label) : "");
        banner->GetNode()->SetActive(bannerShown_);
    }
    queue_.Post("loaded", [cb = CallbacksOf(AdFormat::Banner).loaded, info] {
        if (cb) cb(info.adUnitIdentifier, info);
    });
    Paid(AdFormat::Banner, info);
}

// Rewrites the texts only. Going through FillBanner instead would pay another impression and
// restart the refresh timer for a mere change of language.
void HouseAdService::RefreshBannerTexts() {
    HouseBannerView* banner = banner_.Get();
    if (!banner || !bannerInfo_ || !creatives_) return;
    for (const auto& creative : creatives_->creatives)
        if (creative.id == bannerInfo_->creativeIdentifier) SetText(banner->tLine, Tr(creative.line));
    SetText(banner->tLabel, Tr(creatives_->label));
}

void HouseAdService::ShowConsentFormForExistingUser(std::function<void(std::optional<AdError>)> done) {
    // The house service has no consent platform of its own.
    queue_.Post("consent form", [done = std::move(done)] {
        if (done) done(AdError{-1, "no consent form in the house advertisement service"});
    });
}

void HouseAdService::Update(float unscaledDeltaTime) {
    // Delivered before the timers move, so events posted further down wait for a later Update. A
    // callback may call LoadAd or ShowAd here, and the timer it starts already loses this frame's
    // time.
    queue_.Deliver();
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (!slot.loadingLeft) continue;
        *slot.loadingLeft -= unscaledDeltaTime;
        if (*slot.loadingLeft > 0) continue;
        slot.loadingLeft.reset();
        // Slots are indexed by the AdFormat value, so the index converts back to the format.
        const auto format = static_cast<AdFormat>(i);
        if (format == AdFormat::Banner) {
            FillBanner(NextInfo(format, slot.adUnitId));
            continue;
        }
        slot.ready = true;
        // No creative or revenue is given yet: both are settled in ShowAd, so loading does not
        // move the rotation.
        AdInfo info;
        info.adUnitIdentifier = slot.adUnitId;
        info.format = AdFormatName(format);
        info.networkName = settings_.networkName;
        queue_.Post("loaded", [cb = CallbacksOf(format).loaded, info] {
            if (cb) cb(info.adUnitIdentifier, info);
        });
    }
    // Time counts only while the strip is shown and no card is up, so a hidden or covered banner
    // does not collect impressions.
    if (bannerInfo_ && bannerShown_ && !showing_) {
        bannerRefreshLeft_ -= unscaledDeltaTime;
        if (bannerRefreshLeft_ <= 0)
            FillBanner(NextInfo(AdFormat::Banner, SlotOf(AdFormat::Banner).adUnitId));
    }
    if (showing_) {
        showing_->elapsed += unscaledDeltaTime;
        // The rewarded flag makes the reward fire once per show. It is set before UpdateCard, so
        // the card changes to the earned text in the same frame.
        if (showing_->format == AdFormat::Rewarded && !showing_->rewarded &&
            showing_->elapsed >= settings_.rewardedDuration) {
            showing_->rewarded = true;
            queue_.Post("reward received",
                        [cb = CallbacksOf(AdFormat::Rewarded).rewardReceived, info = showing_->info] {
                            if (cb) cb(info.adUnitIdentifier, info);
                        });
        }
        UpdateCard();
    }
    // Comes last, so that it sees the timers as this Update leaves them, including loads and
    // refreshes just started.
    WakeForTimers();
}

void HouseAdService::WakeForTimers() const {
    // A window that sleeps while nothing moves wakes when the next of these is due.
    Engine::World* world = Engine::World::Current();
    if (!world) return;
    // Infinity stands for nothing due, in which case no wake is requested.
    double next = std::numeric_limits<double>::infinity();
    for (const Slot& slot : slots_)
        if (slot.loadingLeft) next = std::min(next, static_cast<double>(*slot.loadingLeft));
    if (bannerInfo_ && bannerShown_ && !showing_)
        next = std::min(next, static_cast<double>(bannerRefreshLeft_));
    if (showing_) {
        // The countdown shows whole seconds: the next change is where the time left crosses one.
        const float wait = showing_->format == AdFormat::Rewarded ? settings_.rewardedDuration
                                                                  : settings_.interstitialCloseDelay;
        const double left = static_cast<double>(wait) - showing_->elapsed;
        // The fraction is the time until the next whole second: 3.4 left wakes in 0.4. On an exact
        // 3.0 the fraction is 0, so a full second is used instead of waking at once.
        if (left > 0) next = std::min(next, left - std::floor(left) > 0 ? left - std::floor(left) : 1.0);
    }
    if (!std::isinf(next)) world->WakeAtRealTime(world->RealTime() + std::max(0.0, next));
}

std::string HouseAdService::DescribeState() const {
    auto state = [this](AdFormat format) -> std::string {
        const Slot& slot = SlotOf(format);
        if (slot.adUnitId.empty()) return "off";
        // The banner is judged by its content, since its slot is never marked ready: "loaded" here
        // means filled but hidden.
        if (format == AdFormat::Banner) return bannerInfo_ ? (bannerShown_ ? "shown" : "loaded") : "loading";
        if (showing_ && showing_->format == format) return "on screen";
        if (slot.ready) return "loaded";
        return slot.loadingLeft ? "loading" : "not loaded";
    };
    char line[256];
    std::string countdown = "none";
    if (showing_) {
        const float wait = showing_->format == AdFormat::Rewarded ? settings_.rewardedDuration
                                                                  : settings_.interstitialCloseDelay;
        std::snprintf(line, sizeof line, "%.1f s", std::max(0.0f, wait - showing_->elapsed));
        // Copied out of the buffer, because the final snprintf writes into the same one.
        countdown = line;
    }
    std::snprintf(
        line, sizeof line,
        "interstitial %s, rewarded %s, banner %s; countdown %s; revenue %.5f USD over %d impressions",
        state(AdFormat::Interstitial).c_str(), state(AdFormat::Rewarded).c_str(),
        state(AdFormat::Banner).c_str(), countdown.c_str(), revenuePaid_, impressions_);
    return line;
}

} // namespace Velmora::GameUtils
