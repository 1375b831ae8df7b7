/*
 * Prepares a level with known bonus counts and turns tiles and world-space buttons into screen
 * touches through the game camera. Counts are written to ADataManager before the level starts,
 * because the bonuses read them there. Each touch helper projects a world point, checks that the
 * expected button is the one hit, and only then touches it. Advertisement rewards come from a
 * scripted manager put into the toolkit, which answers from its own Update some frames after the
 * request.
 */
#pragma once
#include "Engine/Camera/Camera.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "GameUtils/Scripts/Abstracts/AResourcesManager.h"
#include "GameUtils/Scripts/AdsManager.h"
#include "Src/Scripts/Bonuses/Bonus.h"
#include "Src/Scripts/Bonuses/DestroyCreatedDino.h"
#include "Src/Scripts/Bonuses/EvolveTile.h"
#include "Src/Scripts/Bonuses/Legendary.h"
#include "Src/Scripts/Bonuses/Notice.h"
#include "Src/Scripts/Bonuses/Switch.h"
#include "Src/Scripts/Cam.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Player/Player.h"
#include "Tests/Game/Menus/MenuScene.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Testing {

// A rewarded advertisement service that answers a set number of frames after each request.
class ScriptedAds : public Velmora::GameUtils::AdsManager {
    ENGINE_COMPONENT(ScriptedAds)
public:
    // Read when a request falls due, so changing it also affects requests still pending;
    // framesLater is copied into each request when it is made.
    bool answer = true;
    int framesLater = 1;
    int asked = 0;

    // Empty, so that the base manager's own start-up does not run.
    void Awake() override {}
    bool ShowRewarded(std::function<void(bool)> callback) override {
        // The callback is stored and not called here, so the caller gets its true back before any
        // reward arrives.
        ++asked;
        pending_.push_back({framesLater, std::move(callback)});
        return true;
    }
    void Update() override {
        // All requests count down first. With frames of 1 and 3, they become 0 and 2: the first is
        // due now, the second stays.
        for (auto& p : pending_)
            --p.frames;
        // Keeps the waiting requests in front and the due ones behind, each group in the order
        // asked, so rewards are paid in that order.
        auto due = std::stable_partition(pending_.begin(), pending_.end(),
                                         [](const Pending& p) { return p.frames > 0; });
        // The due requests are moved out before any callback runs, because a callback may ask for
        // another advertisement and grow pending_ during the loop.
        std::vector<Pending> ready(std::make_move_iterator(due), std::make_move_iterator(pending_.end()));
        pending_.erase(due, pending_.end());
        for (auto& p : ready)
            p.callback(answer);
    }

private:
    struct Pending {
        int frames;
        std::function<void(bool)> callback;
    };
    std::vector<Pending> pending_;
};

// The shipped game from level 4 on, where the bonuses are offered, with touches on tiles and on
// the world-space controls under the places.
class BonusScene : public MenuScene {
protected:
    static constexpr int BonusLevel = 4;

    // Plays the bonus level with every bonus at count uses.
    void PlayBonusLevel(int count = 3) {
        // Must come before Play. Setting the FirstStart flag of each key stops the first-start
        // grant, so a count of 0 really starts at 0.
        for (const char* key : {"BonusEvolve", "BonusSwitch", "BonusLegendary", "BonusDestroy"}) {
            Velmora::ADataManager::SetInt(key, count);
            Velmora::ADataManager::SetBool(std::string("FirstStart") + key, true);
        }
        Play(BonusLevel);
        h.Frames(3); // the uncovered tiles unlock
    }
    // Replaces the advertising manager with the scripted one.
    ScriptedAds* ScriptAds(bool answer) {
        // The node owns the component and, as part of the scene, gets it updated every frame; the
        // returned pointer is valid only while that node lives.
        auto* ads = toolkit()->GetNode()->CreateChild("ScriptedAds")->AddComponent<ScriptedAds>();
        ads->answer = answer;
        toolkit()->adsManager = ads;
        return ads;
    }

    Velmora::Player* player() const { return Velmora::VLBehaviour::PLAYER.Get(); }
    Velmora::Map* map() const { return game()->map.Get(); }
    template <class B> B* BonusOnBar() const {
        return play()->bannerBonuses->GetComponentInChildren<B>(true);
    }
    static Velmora::Monster* Kind(int id) {
        // Tests compare the result by pointer, so they rely on repeated loads of one id giving the
        // same object.
        return Velmora::AResourcesManager::Load<Velmora::Monster>("Monsters/Monster" + std::to_string(id));
    }

    // Free tiles whose top no other tile hides from the camera, highest first.
    std::vector<Velmora::Mahjong*> FreeTiles() {
        std::vector<Velmora::Mahjong*> out;
        // Being unlocked is not enough: a neighbour may hide the tile from this camera angle, and
        // a touch there would reach the wrong button. The list is a snapshot and goes stale once a
        // tile is placed.
        for (const auto& m : map()->mahjongs)
            if (m && !m->isLock && ButtonAt(TilePoint(*m)) == m->bSelect.Get()) out.push_back(m.Get());
        return out;
    }
    bool Listed(const Velmora::Mahjong* m) const {
        for (const auto& entry : map()->mahjongs)
            if (entry.Get() == m) return true;
        return false;
    }
    void SetKind(Velmora::Mahjong* m, int id) {
        // Init has to follow the assignment, so that the picture matches the new monster.
        m->monster = Kind(id);
        m->Init();
    }
    glm::vec2 Screen(const glm::vec3& world) const {
        const glm::vec3 p = Velmora::VLBehaviour::CAM->vlCamera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    glm::vec2 TilePoint(const Velmora::Mahjong& m) const {
        return Screen(m.GetNode()->Position() + glm::vec3(0, 0.27f, 0));
    }
    Engine::Button* ButtonAt(const glm::vec2& p) { return Engine::TouchInput::Of(h.world).ButtonAt(p); }
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on without
    // the touch.
    void TouchTile(Velmora::Mahjong* m) {
        ASSERT_TRUE(m);
        ASSERT_EQ(ButtonAt(TilePoint(*m)), m->bSelect.Get())
            << "the tile's top is not the first thing touched there";
        MenuScene::Touch(TilePoint(*m));
    }
    // A button of the places' world-space canvas, touched at its centre.
    void TouchWorld(const Engine::Button* button) {
        ASSERT_TRUE(button);
        auto c = button->GetNode()->GetComponent<Engine::RectTransform>()->WorldCorners();
        // Corners 0 and 2 lie opposite each other, so their mean is the centre: (0, 0) and (2, 1)
        // give (1, 0.5).
        const glm::vec2 p = Screen((c[0] + c[2]) * 0.5f);
        ASSERT_EQ(ButtonAt(p), button);
        MenuScene::Touch(p);
    }
    using MenuScene::Touch;

    static std::string Shown(const Engine::Text* t) { return t ? t->text : "<none>"; }
    static bool Active(const Engine::Node* n) { return n && n->ActiveInHierarchy(); }
    static bool Active(const Engine::Component* c) { return c && c->GetNode()->ActiveInHierarchy(); }
    std::string LastNotice() const {
        // An empty key means that a notice object exists but has said nothing; the placeholder
        // marks that there is none.
        return Velmora::Notice::instance ? Velmora::Notice::instance->LastKey() : "<no notice>";
    }
    // The default of -1 tells a key that was never stored from a count of 0.
    int Count(const char* key) const { return Velmora::ADataManager::GetInt(key, -1); }
};

} // namespace Testing
