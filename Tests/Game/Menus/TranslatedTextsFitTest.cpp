// Every text a screen shows, in every language, set in its own box the way the drawing sets it
// (shrunk, then wrapped): none may overflow. The screens are visited as a player reaches them, so
// the lines the game writes at run time are in their final words.
#include "Engine/Render/FontCache.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Text.h"
#include "GameUtils/Scripts/I18n/I18nManager.h"
#include "GameUtils/Scripts/Settings/SettingManager.h"
#include "GameUtils/Scripts/Settings/SettingsWindow.h"
#include "Src/Scripts/Bonuses/Notice.h"
#include "Src/Scripts/DexPanel.h"
#include "Src/Scripts/Mahjong.h"
#include "Src/Scripts/Map/Map.h"
#include "Src/Scripts/Presentation/BattleHud.h"
#include "Src/Scripts/TeamScreen.h"
#include "Src/Scripts/Utils/StoreKeys.h"
#include "Tests/Game/Menus/MenuScene.h"
#include "Tests/Support/SoftwareFonts.h"

#include <functional>
#include <map>
#include <set>
#include <utility>

namespace {

// A single test walks the game from the home screen through notices, team, collection, settings, a
// level, the win and the defeat, once per language, and runs separately for each window size. At
// each stop CheckScreen goes through the scene's nodes and hands the enabled, non-empty texts to
// Check, which measures them with the software fonts and adds to a shared count. The languages
// share one running game, so a pass has to close what it opens and end where the next one can
// start.
class TranslatedTextsFitTest : public Testing::MenuScene, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    void TearDown() override {
        // The screen size is not part of the fixture, so it would stay at this run's parameter for
        // whatever test comes next.
        Engine::Screen::SetSize(1248, 2688);
        MenuScene::TearDown();
    }

    // Climbs from the node to its root, putting each name in front, so a Label under Panel gives
    // "/Panel/Label"; a null node gives an empty path.
    static std::string PathOf(const Engine::Node* node) {
        std::string path;
        for (; node; node = node->Parent())
            path = "/" + node->Name() + path;
        return path;
    }
    // Persistent roots are listed apart from the scene's own, and texts under them would go
    // unmeasured if only the first list were walked.
    std::vector<Engine::Node*> Roots() const {
        std::vector<Engine::Node*> roots = h.world.RootNodes(), kept = h.world.PersistentRootNodes();
        roots.insert(roots.end(), kept.begin(), kept.end());
        return roots;
    }
    // The nearest canvas wins, the node's own included; null means no canvas above, and Check then
    // skips the text.
    static const Engine::Canvas* CanvasOf(const Engine::Node& node) {
        for (const Engine::Node* n = &node; n; n = n->Parent())
            if (const auto* c = n->GetComponent<Engine::Canvas>()) return c;
        return nullptr;
    }
    // Sets text in its box as the drawing does; an overflow is a failure naming the screen, the
    // language and the node.
    void Check(Engine::Text& text, std::string words, const std::string& where) {
        const Engine::Canvas* canvas = CanvasOf(*text.GetNode());
        auto* rt = text.GetNode()->GetComponent<Engine::RectTransform>();
        // Sizes below are taken as pixels, which holds for overlay canvases only. Texts skipped
        // here do not count as checked.
        if (!canvas || canvas->renderMode != Engine::RenderMode::ScreenSpaceOverlay || !rt) return;
        const auto c = rt->WorldCorners();
        // Lengths of the two edges that meet at corner 0, so a turned box still gives its true
        // size.
        const float height = glm::length(c[1] - c[0]), width = glm::length(c[3] - c[0]);
        const float refHeight = rt->LocalRect().Size().y;
        // Pixels per layout unit: a box 100 units high that covers 50 pixels gives 0.5. A box
        // without height would divide by zero, so it takes the canvas's factor.
        const float scale = refHeight > 0 ? height / refHeight : canvas->ScaleFactor();
        // Set with these words, as if showing them (a copy: they may be the text's own).
        const std::string shown = std::exchange(text.text, words);
        // Fit reads the words from the component itself, which is why they are swapped in first
        // and put back right after.
        const auto fit = fonts->Fit(text, width, height, scale);
        text.text = shown;
        ++checked;
        // An expectation, not an assertion: the walk goes on after an overflow, so one run reports
        // them all.
        EXPECT_TRUE(fit.fits) << where << ": \"" << words << "\" takes " << fit.width << " x " << fit.height
                              << " px at " << fit.pixelSize << " px in a box of " << int(width) << " x "
                              << int(height) << " (" << PathOf(text.GetNode()) << ")";
    }
    // Every text showing now.
    void CheckScreen(const std::string& screen) {
        const std::string where = screen + " in " + Language() + " at " + std::to_string(GetParam().x) +
                                  " x " + std::to_string(GetParam().y);
        for (auto* root : Roots())
            root->VisitSubtree(false, [&](Engine::Node& n) {
                if (auto* t = n.GetComponent<Engine::Text>(); t && t->Enabled() && !t->text.empty())
                    Check(*t, t->text, where);
                return true;
            });
    }
    // Asked of the manager each time, so a failure names the language really in force.
    std::string Language() const { return toolkit()->i18nManager->GetLanguage(); }

    Testing::SoftwareFonts fonts;
    int checked = 0;
};

TEST_P(TranslatedTextsFitTest, EveryScreenInEveryLanguageKeepsItsTextsInTheirBoxes) {
    Engine::Screen::SetSize(GetParam().x, GetParam().y);
    // Every kind met, so the collection and the team screen show every name.
    for (int id = 0; id < 100; ++id)
        Velmora::ADataManager::SetBool(Velmora::StoreKeys::Collected(id), true);
    // Window size and collection flags are set before this call, so the game starts up with both.
    Start(4);
    const std::vector<std::string> languages = toolkit()->i18nManager->Languages();
    // Adding or removing a language fails here until the number is changed, along with the 13 in
    // the floor at the end.
    ASSERT_EQ(languages.size(), 13u);
    for (const std::string& language : languages) {
        toolkit()->i18nManager->SetLanguage(language);
        // One frame lets the switch reach the texts before they are measured.
        h.Frames(1);
        ASSERT_EQ(Language(), language);
        CheckScreen("home");
        for (const char* message : {"NoVideo", "CannotEvolve", "FinishChoice", "NoTileToGild", "NotMetYet"}) {
            Velmora::Notice::Say(message);
            h.Frames(1);
            CheckScreen(std::string("notice ") + message);
        }
        h.Seconds(4);

        auto* team = Velmora::TeamScreen::instance.Get();
        ASSERT_TRUE(team);
        Touch(team->bOpen.Get());
        CheckScreen("team");
        Touch(team->bClose.Get());

        Touch(home()->bDex.Get());
        CheckScreen("collection");
        auto* dex = Velmora::DexPanel::instance.Get();
        ASSERT_TRUE(dex);
        // Cards follow one another without closing in between; the number in the label is the
        // entry's index, counted from 0.
        for (size_t i = 0; i < dex->entries.size(); ++i) {
            dex->ShowCard(i);
            h.Frames(1);
            CheckScreen("collection card " + std::to_string(i));
        }
        dex->CloseCard();
        Touch(home()->bCloseDex.Get());

        auto& settings = *toolkit()->settingManager->settingsWindow;
        settings.Show();
        h.Frames(1);
        CheckScreen("settings");
        settings.ShowLanguagePage(true);
        h.Frames(1);
        CheckScreen("language list");
        // Back to the first page before closing, so the next pass does not rely on Show to leave
        // the language list.
        settings.ShowLanguagePage(false);
        settings.Close();
        h.Frames(1);

        Touch(home()->bPlay.Get());
        ASSERT_EQ(game()->state(), Velmora::States::Playing);
        CheckScreen("level");
        // Switched on by hand, since play might not bring them up, and off again one by one so
        // that none is measured under another's label.
        for (Engine::Node* n :
             {play()->bannerSwitch.Get(), play()->bannerEvolve.Get(), play()->popupLegendary.Get()}) {
            n->SetActive(true);
            h.Frames(1);
            CheckScreen("level with " + n->Name());
            n->SetActive(false);
        }
        // The board cleared: its banner, then the versus card with both sides' strength.
        for (auto* list : {&game()->map->mahjongs, &game()->map->mahjongSpecials}) {
            for (const auto& tile : *list)
                if (tile) h.world.Destroy(tile->GetNode());
            list->clear();
        }
        h.Seconds(0.5);
        CheckScreen("board cleared");
        auto* hud =
            game()->menuHome->GetNode()->Parent()->Find("BattleHud")->GetComponent<Velmora::BattleHud>();
        ASSERT_TRUE(hud && hud->vsPanel);
        // Waits for the card itself rather than a fixed time; the 600 frame limit keeps a card
        // that never comes from hanging the test, and the assertion below then reports it.
        for (int frame = 0; frame < 600 && !hud->vsPanel->ActiveInHierarchy(); ++frame)
            h.Frames(1);
        ASSERT_TRUE(hud->vsPanel->ActiveInHierarchy());
        h.Seconds(0.4);
        CheckScreen("versus");
        // The result is forced, so the screen reached does not depend on how the fight would go.
        game()->Win();
        h.Frames(1);
        CheckScreen("win");
        // A second level is started because the first is already won and the defeat needs one in
        // play.
        Touch(game()->menuWin->bNext.Get());
        Touch(home()->bPlay.Get());
        game()->Lose();
        h.Frames(1);
        CheckScreen("lose");
        Touch(game()->menuLose->bRetry.Get());
    }
    // Guards against passing with hardly anything measured: each window size has its own count,
    // which must be above 1300, or 100 per language on average.
    EXPECT_GT(checked, 13 * 100);
}

// The phone the issue was played on, and a landscape window.
INSTANTIATE_TEST_SUITE_P(Screens, TranslatedTextsFitTest,
                         ::testing::Values(glm::ivec2(540, 1170), glm::ivec2(1280, 720)));

} // namespace
