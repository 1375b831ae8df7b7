#pragma once
#include "Engine/Device/Browser.h"
#include "GameUtils/Scripts/Ads/AdsMediationServices.h"
#include "GameUtils/Scripts/Ads/ScriptedAdService.h"
#include "GameUtils/Scripts/AdsManager.h"
#include "GameUtils/Scripts/AnalyticsManager.h"
#include "GameUtils/Scripts/Sound/AudioSource.h"
#include "GameUtils/Scripts/Sound/SoundManager.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "Tests/GameUtils/ToolkitFixture.h"

namespace AdsTest {

using Velmora::GameUtils::AdFormat;
using Velmora::GameUtils::AdsManager;
using Velmora::GameUtils::ScriptedAdService;
using Event = ScriptedAdService::Event;

// The tool kit with the scripted mediation service: every format has a unit, interstitials
// have no wait, the service is initialised and music plays. Tests fire the service's
// callbacks and step frames.
class AdsFixture : public ToolkitTest::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        config["AdsMediation"] = ScriptedAdService::RegisteredName;
        config["AndroidInterstitial"] = "inter-unit";
        config["AndroidRewarded"] = "rewarded-unit";
        config["AndroidBanner"] = "banner-unit";
        config["InterstitialInterval"] = 0;
        // The plain pacing: no first-launch delay and no game count to wait for (the shipped
        // configuration has both; their own tests turn them on).
        config["useCustomFirstInterDelay"] = false;
        config["interstitialAfterGames"] = 0;
        Velmora::GameUtils::AdsMediationServices::Register(
            ScriptedAdService::RegisteredName, [this](Engine::Node&) {
                auto made = std::make_unique<ScriptedAdService>();
                service = made.get();
                return made;
            });
        Engine::Browser::SetHandler([this](const std::string& url) { openedUrls.push_back(url); });
    }
    void TearDown() override {
        ToolkitFixture::TearDown();
        service = nullptr;
        Velmora::GameUtils::AdsMediationServices::Unregister(ScriptedAdService::RegisteredName);
        Engine::Browser::SetHandler(nullptr);
    }

    // Starts the run through the service's initialised callback, with music playing.
    void StartReady() {
        Start();
        harness->Frames(2);
        ASSERT_TRUE(service);
        Sound().PlayMusic("Theme");
        service->Ready(AdFormat::Interstitial) = true;
        service->Ready(AdFormat::Rewarded) = true;
    }
    // Opens the interstitial gate: the first request of a run never shows.
    void OpenInterstitialGate() {
        int ran = 0;
        ASSERT_FALSE(Ads().ShowInterstitial([&ran] { ++ran; }));
        ASSERT_EQ(ran, 1);
    }
    void Fire(AdFormat format, std::initializer_list<Event> events, double revenue = 0) {
        for (Event e : events)
            service->Fire(format, e, revenue);
        harness->Frames(1);
    }

    AdsManager& Ads() { return *Root().adsManager; }
    Velmora::GameUtils::SoundManager& Sound() { return *Root().soundManager; }
    bool MusicPaused() {
        auto* music = Sound().GetMusicAudiosource();
        return music && music->IsPaused();
    }
    float TimeScale() const { return harness->world.TimeScale(); }
    int SessionEvent(const std::string& key) {
        return Root().analyticsManager->GetSession().events.value(key, 0);
    }
    // The analytics events written this test, whole.
    std::vector<nlohmann::ordered_json> Events() const {
        std::vector<nlohmann::ordered_json> all;
        std::ifstream in(folder / "data" / Velmora::GameUtils::LocalAnalyticsService::FileName);
        for (std::string line; std::getline(in, line);)
            all.push_back(nlohmann::ordered_json::parse(line));
        return all;
    }

    ScriptedAdService* service = nullptr;
    std::vector<std::string> openedUrls;
};

} // namespace AdsTest
