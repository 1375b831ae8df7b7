/*
 * Checks how a language is chosen, how texts are looked up and refreshed, and whether the shipped
 * translations are complete. The first tests call the language functions directly with locale
 * names and environment variables. The fixture's tests write small translation files into a
 * scratch folder, build a root over them with Make() and then change the language or ask for
 * texts. Resource root, current store, root pointer and system language are shared by the whole
 * process, so the fixture sets them before each test and resets them after it. The last test uses
 * no fixture: it gathers keys from the real resource folder and looks for each one in every table.
 */
#include "BuildPaths.h"
#include "Engine/ComponentRegistry.h"
#include "Engine/Device/SystemLanguage.h"
#include "Engine/Node.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/UI/Text.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "GameUtils/Scripts/GameUtilsComponents.h"
#include "GameUtils/Scripts/I18n/I18nElement.h"
#include "GameUtils/Scripts/I18n/I18nManager.h"
#include "GameUtils/Scripts/I18n/I18nResourcesManager.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "GameUtils/Scripts/VLManager.h"
#include "Tests/Support/Harness.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TestScratchPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <unistd.h>

namespace {

using Engine::SystemLanguage;
using Velmora::GameUtils::I18nElement;
using Velmora::GameUtils::I18nManager;
using Velmora::GameUtils::I18nResourcesManager;
using Velmora::GameUtils::VLDataManager;
using Velmora::GameUtils::VLManager;

// The first-start language of every system language the device may report.
TEST(I18nLanguageCode, MapsEverySystemLanguage) {
    // Several languages share a code: Basque and Catalan give ES, Belarusian and Ukrainian give
    // RU, and the three Chinese values give ZH. Hindi and Unknown fall back to EN. Hebrew and
    // Indonesian use the older codes IW and IN, not HE and ID.
    const std::pair<SystemLanguage, const char*> table[] = {
        {SystemLanguage::Afrikaans, "AF"},
        {SystemLanguage::Arabic, "AR"},
        {SystemLanguage::Basque, "ES"},
        {SystemLanguage::Belarusian, "RU"},
        {SystemLanguage::Bulgarian, "BG"},
        {SystemLanguage::Catalan, "ES"},
        {SystemLanguage::Chinese, "ZH"},
        {SystemLanguage::Czech, "CS"},
        {SystemLanguage::Danish, "DA"},
        {SystemLanguage::Dutch, "NL"},
        {SystemLanguage::English, "EN"},
        {SystemLanguage::Estonian, "ET"},
        {SystemLanguage::Faroese, "FO"},
        {SystemLanguage::Finnish, "FI"},
        {SystemLanguage::French, "FR"},
        {SystemLanguage::German, "DE"},
        {SystemLanguage::Greek, "EL"},
        {SystemLanguage::Hebrew, "IW"},
        {SystemLanguage::Hungarian, "HU"},
        {SystemLanguage::Icelandic, "IS"},
        {SystemLanguage::Indonesian, "IN"},
        {SystemLanguage::Italian, "IT"},
        {SystemLanguage::Japanese, "JA"},
        {SystemLanguage::Korean, "KO"},
        {SystemLanguage::Latvian, "LV"},
        {SystemLanguage::Lithuanian, "LT"},
        {SystemLanguage::Norwegian, "NO"},
        {SystemLanguage::Polish, "PL"},
        {SystemLanguage::Portuguese, "PT"},
        {SystemLanguage::Romanian, "RO"},
        {SystemLanguage::Russian, "RU"},
        {SystemLanguage::SerboCroatian, "SH"},
        {SystemLanguage::Slovak, "SK"},
        {SystemLanguage::Slovenian, "SL"},
        {SystemLanguage::Spanish, "ES"},
        {SystemLanguage::Swedish, "SV"},
        {SystemLanguage::Thai, "TH"},
        {SystemLanguage::Turkish, "TR"},
        {SystemLanguage::Ukrainian, "RU"},
        {SystemLanguage::Vietnamese, "VI"},
        {SystemLanguage::ChineseSimplified, "ZH"},
        {SystemLanguage::ChineseTraditional, "ZH"},
        {SystemLanguage::Hindi, "EN"},
        {SystemLanguage::Unknown, "EN"},
    };
    for (auto [language, code] : table)
        EXPECT_EQ(I18nManager::LanguageCode(language), code) << static_cast<int>(language);
}

TEST(SystemLanguage, LocaleNamesGiveTheirLanguage) {
    // Underscore and hyphen both separate the parts, letter case does not matter, and an encoding
    // or a modifier such as "@latin" is ignored. For Chinese the region or script decides: CN
    // gives simplified, TW and Hant give traditional, and a bare "zh" gives the plain value. Names
    // without a known language give nullopt, not Unknown.
    const std::pair<const char*, std::optional<SystemLanguage>> table[] = {
        {"fr_FR.UTF-8", SystemLanguage::French},
        {"ca_ES.UTF-8", SystemLanguage::Catalan},
        {"eu_ES", SystemLanguage::Basque},
        {"uk_UA.UTF-8", SystemLanguage::Ukrainian},
        {"pt-BR", SystemLanguage::Portuguese},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"he_IL", SystemLanguage::Hebrew},
        {"iw", SystemLanguage::Hebrew},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::Chinese},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"hi_IN", SystemLanguage::Hindi},
        {"EN_us", SystemLanguage::English},
        {"C", std::nullopt},
        {"POSIX", std::nullopt},
        {"", std::nullopt},
        {"xx_YY", std::nullopt},
    };
    for (auto& [locale, language] : table)
        EXPECT_EQ(Engine::LanguageOfLocale(locale), language) << locale;
}

// The locale variables decide in POSIX order; restores them afterwards.
TEST(SystemLanguage, TheFirstLocaleVariableSetDecides) {
    // Listed from the strongest variable to the weakest; saved and values use the same indexes.
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Copies are kept because a pointer from getenv may no longer be valid after setenv. An empty
    // optional means that the variable was not set, which is different from being set to an empty
    // text.
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;
    // A null argument removes the variable, so nothing from the machine's own environment can
    // influence a case.
    auto set = [&](const char* all, const char* messages, const char* lang) {
        const char* values[] = {all, messages, lang};
        for (int i = 0; i < 3; ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
    };
    set("ca_ES.UTF-8", nullptr, "en_US.UTF-8");
    EXPECT_EQ(Engine::GetSystemLanguage(), SystemLanguage::Catalan);
    set(nullptr, "de_DE.UTF-8", "fr_FR.UTF-8");
    // LC_MESSAGES comes before LANG, so German wins over French.
    EXPECT_EQ(Engine::GetSystemLanguage(), SystemLanguage::German);
    set(nullptr, nullptr, "fr_FR.UTF-8");
    EXPECT_EQ(Engine::GetSystemLanguage(), SystemLanguage::French);
    set(nullptr, nullptr, "C.UTF-8");
    // "C" names no language, and here that becomes Unknown, for which the first start would pick
    // EN.
    EXPECT_EQ(Engine::GetSystemLanguage(), SystemLanguage::Unknown);
    // Reached even when a check above has failed, because EXPECT does not end the test.
    for (int i = 0; i < 3; ++i)
        saved[i] ? setenv(names[i], saved[i]->c_str(), 1) : unsetenv(names[i]);
}

// A root with the player data and the localisation managers over translation files the test
// writes, in a store of its own.
class I18nTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = TestScratchPath("velmora-i18n");
        // Removes what a run that ended early may have left, including its store, so each test
        // begins without saved data.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "res");
        Engine::Resources::SetRoot(folder / "res");
        // Resources cached under the previous root must not answer for files of the same name in
        // this one.
        Engine::Resources::ClearCache();
        Engine::RegisterEngineComponents();
        Velmora::GameUtils::RegisterGameUtilsComponents();
        // The store is opened before it becomes the current one; TearDown() goes the other way and
        // withdraws it before closing it.
        store.Open(folder / "store.db");
        Engine::SettingsStore::SetCurrent(&store);
        VLManager::VLMANAGER = nullptr;
        // Fixed, so that the results do not depend on the locale of the machine that runs the
        // tests.
        I18nManager::OverrideSystemLanguage(SystemLanguage::English);
    }
    void TearDown() override {
        // The world goes first, while the store and the resource root that its components work
        // with are still in place.
        harness.reset();
        VLManager::VLMANAGER = nullptr;
        I18nManager::OverrideSystemLanguage(std::nullopt);
        Engine::SettingsStore::SetCurrent(nullptr);
        store.Close();
        // Later tests in the same process expect the shipped resources again.
        Engine::Resources::SetRoot(VELMORA_RESOURCE_DIR);
        Engine::Resources::ClearCache();
        std::filesystem::remove_all(folder);
    }

    // The path is relative to the resource root, for example "I18n/EN.json". Missing folders are
    // created and an existing file is replaced.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((folder / "res" / path).parent_path());
        std::ofstream(folder / "res" / path) << text;
    }

    // The root and its managers, created (their creation steps run) in a fresh world.
    I18nManager& Make() {
        // Only the world is rebuilt; the store and the files stay, so a second Make() in a test
        // acts as a restart of the game. References from the earlier call are no longer valid
        // after it.
        harness.reset();
        VLManager::VLMANAGER = nullptr;
        harness.emplace();
        Engine::Node* root = harness->world.CreateNode("VLManager");
        // Kept inactive while it is put together, so that no creation step runs before the config,
        // the data manager and the link to the tables are in place. Activating the root at the end
        // runs them all.
        root->SetActive(false);
        root->AddComponent<VLManager>()->vlConfig = std::make_shared<Velmora::GameUtils::VLConfig>();
        root->CreateChild("VLDataManager")->AddComponent<VLDataManager>();
        Engine::Node* i18n = root->CreateChild("I18nManager");
        auto* tables = i18n->AddComponent<I18nResourcesManager>();
        auto* manager = i18n->AddComponent<I18nManager>();
        manager->i18NResourcesManager = tables;
        root->SetActive(true);
        return *manager;
    }
    // The label's text is its key. The node stays inactive until the text is set, so the element
    // finds the key when it wakes. The returned reference lasts until the node is destroyed or
    // Make() is called again.
    Engine::Text& Label(const std::string& key) {
        Engine::Node* n = harness->world.CreateNode("Label " + key);
        n->SetActive(false);
        auto* text = n->AddComponent<Engine::Text>();
        text->text = key;
        n->AddComponent<I18nElement>();
        n->SetActive(true);
        return *text;
    }
    // Goes through the shared root pointer, which is null until Make() has run.
    VLDataManager& Data() { return *VLManager::VLMANAGER->dataManager; }

    std::filesystem::path folder;
    Engine::SettingsStore store;
    // Optional, so that Make() can end one world and begin another within the same test.
    std::optional<Testing::Harness> harness;
};

TEST_F(I18nTest, TheBaseFileCompletesTheGamesTableWithoutOverridingIt) {
    Write("I18n/EN.json", R"J({"Play": "Play!", "Shared": "from the game"})J");
    Write("I18nBase/EN.json", R"J({"Shared": "from the base", "Settings": "Settings (base)"})J");
    Write("I18n/FR.json", R"J({"Play": "Jouer"})J");
    I18nManager& i18n = Make();
    const auto* en = i18n.i18NResourcesManager->GetStrings("EN");
    ASSERT_TRUE(en);
    // "Play" comes only from the game and "Settings" only from the base. "Shared" is in both, and
    // the game's text is kept.
    EXPECT_EQ(*en, (I18nResourcesManager::Table{
                       {"Play", "Play!"}, {"Settings", "Settings (base)"}, {"Shared", "from the game"}}));
    // FR has no base file and is listed all the same.
    EXPECT_EQ(i18n.Languages(), (std::vector<std::string>{"EN", "FR"}));
    EXPECT_EQ(i18n.GetString("Settings"), "Settings (base)");
}

TEST_F(I18nTest, AKeyMissingFromANonEmptyTableIsLoggedAndShownAsItIs) {
    Write("I18n/EN.json", R"J({"Play": "Play"})J");
    Write("I18n/FR.json", R"J({"Play": "Jouer", "Blank": ""})J");
    Write("I18n/DE.json", R"J({})J");
    I18nManager& i18n = Make();
    i18n.SetLanguage("FR");
    // Starts after the language change, so that it holds only the lines of the lookups.
    Testing::LogCapture logs;
    Engine::Node* asking = harness->world.CreateNode("Asking");
    // The node passed along becomes the context of the log line, which leads from the message to
    // the object that asked.
    EXPECT_EQ(i18n.GetString("Quit", asking), "Quit");
    // Has to stop the test on failure, because the checks below read the first line.
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_EQ(logs.lines[0].level, Engine::LogLevel::Error);
    EXPECT_EQ(logs.lines[0].message, "[VLManager.i18nManager] Couldn't find the FR translation for \"Quit\"");
    EXPECT_EQ(logs.lines[0].context, "Asking");
    // An empty translation shows its key, without a log.
    EXPECT_EQ(i18n.GetString("Blank"), "Blank");
    // An empty table, or no table at all, returns keys silently.
    i18n.SetLanguage("DE");
    EXPECT_EQ(i18n.GetString("Quit"), "Quit");
    i18n.SetLanguage("IT");
    EXPECT_EQ(i18n.GetString("Play"), "Play");
    // Still the one line from "Quit" in French: the blank text, the empty table and the missing
    // table added none.
    EXPECT_EQ(logs.lines.size(), 1u);
}

TEST_F(I18nTest, AStoredLanguageWithoutATableAnswersEnglishButLooksUpItsOwn) {
    // The English text differs from its key, so a lookup in English ("Play now") can be told from
    // a returned key ("Play").
    Write("I18n/EN.json", R"J({"Play": "Play now"})J");
    Write("I18n/ES.json", R"J({"Play": "Jugar"})J");
    I18nManager& i18n = Make();
    i18n.SetLanguage("FR");
    EXPECT_EQ(i18n.GetLanguage(), "EN");
    // GetLanguage() answers EN, but the lookup stays with FR, which has no table, so the key comes
    // back.
    EXPECT_EQ(i18n.GetString("Play"), "Play");
    EXPECT_EQ(i18n.GetCurrentSprite(), i18n.GetLangSprite("EN"));
}

TEST_F(I18nTest, TheFirstStartStoresTheSystemLanguageAndLaterStartsKeepTheStoredOne) {
    const std::pair<SystemLanguage, const char*> table[] = {{SystemLanguage::Catalan, "ES"},
                                                            {SystemLanguage::Hindi, "EN"},
                                                            {SystemLanguage::Ukrainian, "RU"},
                                                            {SystemLanguage::French, "FR"}};
    for (auto [system, code] : table) {
        // Clears the stored language, so that each row is a first start again.
        Velmora::ADataManager::DeleteAll(true);
        I18nManager::OverrideSystemLanguage(system);
        Make();
        EXPECT_EQ(Data().GetLanguage(), code);
        // German is in none of the rows, so a restart that asked the system again would store DE
        // and fail the check.
        I18nManager::OverrideSystemLanguage(SystemLanguage::German);
        Make();
        EXPECT_EQ(Data().GetLanguage(), code) << "a restart keeps the stored language";
    }
}

TEST_F(I18nTest, ChangingTheLanguageRefreshesEveryTextThenRaisesOnChangeOnce) {
    Write("I18n/EN.json", R"J({"Play": "Play", "Level": "Level", "Level {0}": "Level {0}"})J");
    Write("I18n/FR.json", R"J({"Play": "Jouer", "Level": "Niveau", "Level {0}": "Niveau {0}"})J");
    I18nManager& i18n = Make();
    Engine::Text& play = Label("Play");
    Engine::Text& level = Label("Level");
    // The label is translated as soon as it wakes, without a language change.
    EXPECT_EQ(play.text, "Play");
    std::vector<std::string> seen;
    // Notes both labels at the moment of the event. One entry reading "Jouer/Niveau" shows that
    // both texts were refreshed beforehand and that the event came once.
    i18n.onChange.AddListener([&] { seen.push_back(play.text + "/" + level.text); });
    i18n.SetLanguage("FR");
    EXPECT_EQ(seen, std::vector<std::string>{"Jouer/Niveau"});
    // The listener reads the label that is destroyed next, so it has to go before the language
    // changes again.
    i18n.onChange.RemoveAllListeners();
    // A destroyed text is dropped; the others still follow.
    harness->world.Destroy(play.GetNode());
    // Lets the destruction take effect before the next refresh goes through the texts.
    harness->Frames(1);
    i18n.SetLanguage("EN");
    EXPECT_EQ(level.text, "Level");
    // The whole pattern "Level {0}" is the key. It is translated first and then filled in, so "12"
    // in French gives "Niveau 12".
    EXPECT_EQ(i18n.Format("Level {0}", "3"), "Level 3");
    i18n.SetLanguage("FR");
    EXPECT_EQ(i18n.Format("Level {0}", "12"), "Niveau 12");
}

TEST_F(I18nTest, AnElementWithoutATextIsLoggedAndLeftOut) {
    Write("I18n/EN.json", R"J({"Play": "Play"})J");
    Make();
    Testing::LogCapture logs;
    Engine::Node* n = harness->world.CreateNode("NoText");
    // The node is already active, unlike in Label(), so the element wakes at once and the message
    // is there without running a frame.
    n->AddComponent<I18nElement>();
    EXPECT_TRUE(logs.Contains("Text component not found for translation"));
    // The change refreshes the registered elements, so an element without a text must not be among
    // them.
    EXPECT_NO_FATAL_FAILURE(VLManager::VLMANAGER->i18nManager->SetLanguage("EN"));
}

TEST_F(I18nTest, AMalformedTableIsLoggedAndSkipped) {
    Write("I18n/EN.json", R"J({"Play": "Play"})J");
    // FR breaks off after the comma and is dropped as a whole. IT is valid JSON with one number in
    // it, so only "Count" is dropped and the language stays listed.
    Write("I18n/FR.json", R"J({"Play": "Jouer",)J");
    Write("I18n/IT.json", R"J({"Play": "Gioca", "Count": 3})J");
    Testing::LogCapture logs;
    I18nManager& i18n = Make();
    EXPECT_EQ(i18n.Languages(), (std::vector<std::string>{"EN", "IT"}));
    EXPECT_TRUE(logs.Contains("translation file is not a JSON object of texts"));
    EXPECT_TRUE(logs.Contains("translation of \"Count\" is not a text"));
}

TEST_F(I18nTest, ATableIsReadAtItsFirstUseAndAMalformedOneCountsAsMissing) {
    Write("I18n/EN.json", R"J({"Play": "Play"})J");
    Write("I18n/FR.json", R"J({"Play": "Jouer",)J");
    Write("I18n/IT.json", R"J({"Play": "Gioca"})J");
    Testing::LogCapture logs;
    I18nManager& i18n = Make();
    i18n.SetLanguage("EN");
    // Neither Make() nor the change to EN needs the French table, so its error must not have shown
    // up yet.
    EXPECT_FALSE(logs.Contains("translation file is not a JSON object of texts")) << "read before its use";
    i18n.SetLanguage("FR");
    // A table that cannot be parsed is treated like one that does not exist: FR is set, yet EN is
    // the answer.
    EXPECT_EQ(i18n.GetLanguage(), "EN");
    EXPECT_TRUE(logs.Contains("translation file is not a JSON object of texts"));
    i18n.SetLanguage("IT");
    EXPECT_EQ(i18n.GetString("Play"), "Gioca");
}

// Every text the shipped templates translate has a translation in every shipped language, so
// no player ever sees a key.
TEST(ShippedTranslations, EveryKeyOfEveryTemplateIsInEveryTable) {
    namespace fs = std::filesystem;
    const fs::path root = VELMORA_RESOURCE_DIR;
    // These two are required from the start, whether or not a template contains them.
    std::set<std::string> keys{"Level {0}", "Language name"};
    // Walks a template to any depth. A node's text becomes a key only if an I18nElement stands in
    // the same component list; other texts are shown as written and need no translation.
    std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& n) {
        if (n.is_object()) {
            if (n.contains("components") && n["components"].is_array()) {
                // The text and the mark are gathered over the whole list first, because the
                // element may stand before or after its Text.
                bool translated = false;
                std::string text;
                for (auto& c : n["components"]) {
                    if (c.value("type", "") == "I18nElement") translated = true;
                    if (c.value("type", "") == "Text") text = c.value("text", "");
                }
                if (translated) keys.insert(text);
            }
            for (auto& [k, v] : n.items())
                collect(v);
        } else if (n.is_array()) {
            for (auto& v : n)
                collect(v);
        }
    };
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string path = entry.path().string();
        // The translation tables are not templates. The text tables and the creatives are left out
        // here because they are gathered below by rules of their own.
        if (entry.path().extension() != ".json" || path.find("/I18n") != std::string::npos ||
            path.find("/Texts/") != std::string::npos ||
            path.find("/Ads/HouseAdCreatives") != std::string::npos)
            continue;
        std::ifstream in(entry.path());
        // With exceptions switched off, a file that does not parse gives a discarded value and is
        // passed over.
        nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
        if (!data.is_discarded()) collect(data);
    }
    // Lines the game writes at run time come from the text tables, in English.
    if (fs::exists(root / "Texts")) {
        // Collects the text values of nested objects, whatever their names, except those under
        // "about". Values inside arrays are not collected.
        std::function<void(const nlohmann::json&)> lines = [&](const nlohmann::json& n) {
            for (auto& [k, v] : n.items()) {
                if (v.is_object()) lines(v);
                if (!v.is_string() || k == "about") continue;
                const std::string line = v.get<std::string>();
                // A line without a letter, such as "3 / 5", needs no translation. The characters
                // are taken as unsigned because isalpha is undefined for negative values.
                if (std::any_of(line.begin(), line.end(), [](unsigned char c) { return std::isalpha(c); }))
                    keys.insert(line);
            }
        };
        for (auto& entry : fs::directory_iterator(root / "Texts"))
            lines(nlohmann::json::parse(std::ifstream(entry.path())));
    }
    // The house advertisements' texts and the lines of their creatives.
    if (fs::exists(root / "Ads/HouseAdCreatives.json")) {
        nlohmann::json ads = nlohmann::json::parse(std::ifstream(root / "Ads/HouseAdCreatives.json"));
        // at() throws if a field is missing, so a renamed field fails the test and does not
        // quietly drop its text.
        for (const char* field : {"label", "rewardCountdown", "rewardEarned", "closeCountdown"})
            keys.insert(ads.at(field).get<std::string>());
        for (auto& creative : ads.at("creatives"))
            for (const char* field : {"line", "clickedLine"})
                keys.insert(creative.at(field).get<std::string>());
    }
    // Guards against a search that finds nothing, which would let the loops below pass. At least
    // 16 keys are needed, 14 more than the two set at the start.
    ASSERT_GT(keys.size(), 15u);
    size_t languages = 0;
    for (auto& entry : fs::directory_iterator(root / "I18n")) {
        ++languages;
        const std::string code = entry.path().stem().string();
        nlohmann::json table = nlohmann::json::parse(std::ifstream(entry.path()));
        // The base file completes the table as it does in the game, so a key may stand in either
        // file.
        if (fs::exists(root / "I18nBase" / (code + ".json")))
            table.merge_patch(nlohmann::json::parse(std::ifstream(root / "I18nBase" / (code + ".json"))));
        // Asks contains() first, because indexing a missing key would insert a null, and reading
        // that as a text throws.
        for (const std::string& key : keys)
            EXPECT_TRUE(table.contains(key) && !table[key].get<std::string>().empty()) << code << ": " << key;
        // Each language also needs a picture named after its code, such as EN.png for EN.json.
        EXPECT_TRUE(fs::exists(root / "Sprites/I18n" / (code + ".png"))) << code;
    }
    EXPECT_GE(languages, 10u);
}

} // namespace
