/*
 * Records calls as text lines and leaves every outcome to the caller. LoadAd and CreateBanner
 * remember the unit of their format, Fire builds an event for that unit, and Update delivers it to
 * the callbacks given to SetCallbacks. Nothing fired is seen until Update runs.
 */
#include "GameUtils/Scripts/Ads/ScriptedAdService.h"

#include <algorithm>

namespace Velmora::GameUtils {

// Counts lines equal to the whole text, so a prefix such as "load" alone matches nothing recorded
// by LoadAd.
int ScriptedAdService::CallCount(const std::string& line) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), line));
}

void ScriptedAdService::SetUserId(const std::string& userId) {
    calls.push_back("user id " + userId);
}
void ScriptedAdService::SetVerboseLogging(bool enabled) {
    calls.push_back(std::string("verbose ") + (enabled ? "on" : "off"));
}
void ScriptedAdService::SetExtraParameter(const std::string& key, const std::string& value) {
    calls.push_back("extra " + key + "=" + value);
}

void ScriptedAdService::Initialize(std::function<void(const SdkConfiguration&)> onInitialized) {
    calls.push_back("initialize");
    // Kept even when autoInitialize is off, so that FireInitialized can use it later.
    onInitialized_ = std::move(onInitialized);
    if (autoInitialize) FireInitialized();
}

void ScriptedAdService::FireInitialized() {
    // The configuration is read at delivery, so changes made after Initialize but before the next
    // Update still count.
    queue_.Post("initialised", [this] {
        if (onInitialized_) onInitialized_(configuration);
    });
}

void ScriptedAdService::SetCallbacks(AdFormat format, AdCallbacks callbacks) {
    callbacks_[static_cast<size_t>(format)] = std::move(callbacks);
}

void ScriptedAdService::LoadAd(AdFormat format, const std::string& adUnitId) {
    units_[static_cast<size_t>(format)] = adUnitId;
    calls.push_back(std::string("load ") + AdFormatName(format) + " " + adUnitId);
}

// The unit is ignored: only the format's flag decides, and neither LoadAd nor ShowAd changes it.
bool ScriptedAdService::IsAdReady(AdFormat format, const std::string&) const {
    return ready[static_cast<size_t>(format)];
}

void ScriptedAdService::ShowAd(AdFormat format, const std::string& adUnitId) {
    calls.push_back(std::string("show ") + AdFormatName(format) + " " + adUnitId);
}

void ScriptedAdService::CreateBanner(const std::string& adUnitId) {
    // Stored as LoadAd does, so banner events carry this unit, but no "load" line is recorded.
    units_[static_cast<size_t>(AdFormat::Banner)] = adUnitId;
    calls.push_back("create banner " + adUnitId);
}
void ScriptedAdService::SetBannerPlacement(const std::string& adUnitId, const std::string& placement) {
    calls.push_back("banner placement " + adUnitId + " " + placement);
}
void ScriptedAdService::ShowBanner(const std::string& adUnitId) {
    calls.push_back("show banner " + adUnitId);
}
void ScriptedAdService::HideBanner(const std::string& adUnitId) {
    calls.push_back("hide banner " + adUnitId);
}

void ScriptedAdService::ShowConsentFormForExistingUser(std::function<void(std::optional<AdError>)> done) {
    calls.push_back("consent form");
    // consentError is read at delivery; left unset, it reaches done as an empty optional, meaning
    // no error.
    queue_.Post("consent form", [this, done = std::move(done)] {
        if (done) done(consentError);
    });
}

void ScriptedAdService::Fire(AdFormat format, Event event, double revenue) {
    AdInfo info;
    // The unit is fixed when Fire is called, and is empty if the format was never loaded or
    // created.
    info.adUnitIdentifier = units_[static_cast<size_t>(format)];
    info.format = AdFormatName(format);
    info.networkName = networkName;
    info.networkPlacement = "scripted-placement";
    info.placement = format == AdFormat::Banner ? "MY_BANNER_PLACEMENT" : "";
    info.creativeIdentifier = "scripted-creative";
    info.revenue = revenue;
    // The callbacks are looked up at delivery, so a SetCallbacks made between Fire and Update
    // takes effect, while info keeps the values from Fire.
    queue_.Post("scripted", [this, format, event, info] {
        const AdCallbacks& cb = callbacks_[static_cast<size_t>(format)];
        const std::string& unit = info.adUnitIdentifier;
        switch (event) {
        case Event::Loaded:
            if (cb.loaded) cb.loaded(unit, info);
            break;
        // This event passes on only the unit and a fixed error, so the revenue given to Fire is
        // not seen.
        case Event::LoadFailed:
            if (cb.loadFailed) cb.loadFailed(unit, AdError{204, "no fill"});
            break;
        case Event::DisplayFailed:
            if (cb.displayFailed) cb.displayFailed(unit, AdError{-23, "display failed"}, info);
            break;
        case Event::Displayed:
            if (cb.displayed) cb.displayed(unit, info);
            break;
        case Event::Hidden:
            if (cb.hidden) cb.hidden(unit, info);
            break;
        case Event::Clicked:
            if (cb.clicked) cb.clicked(unit, info);
            break;
        case Event::RevenuePaid:
            if (cb.revenuePaid) cb.revenuePaid(unit, info);
            break;
        case Event::RewardReceived:
            if (cb.rewardReceived) cb.rewardReceived(unit, info);
            break;
        }
    });
}

// The elapsed time is unused, as this service has no timers.
void ScriptedAdService::Update(float) {
    queue_.Deliver();
}

} // namespace Velmora::GameUtils
