// The first start of the real executable takes its language from the system's locale.
#include "BuildPaths.h"
#include "Engine/Store/SettingsStore.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "GameUtils/Scripts/VLDataManager.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(FirstLanguage, TheLocaleOfAFreshStartChoosesTheLanguageAndLaterStartsKeepIt) {
    // The process id in the name gives each test process its own folder, so runs side by side do
    // not share a database.
    const fs::path folder =
        fs::temp_directory_path() / ("velmora-first-language-" + std::to_string(::getpid()));
    struct Case {
        const char* environment;
        const char* stored;
    };
    // A non-empty LC_ALL outranks LC_MESSAGES, which outranks LANG, and an empty one counts as
    // unset. The rows that test LANG therefore blank the other two against inherited values, while
    // the second row leaves LANG at en_US to show that LC_ALL wins.
    for (Case c : {Case{"LC_ALL= LC_MESSAGES= LANG=fr_FR.UTF-8", "FR"},
                   Case{"LC_ALL=ca_ES.UTF-8 LANG=en_US.UTF-8", "ES"},
                   Case{"LC_ALL= LC_MESSAGES= LANG=zh_CN.UTF-8", "ZH"},
                   Case{"LC_ALL= LC_MESSAGES= LANG=hi_IN.UTF-8", "EN"}}) {
        fs::remove_all(folder);
        auto run = [&](const std::string& environment) {
            std::string command = "env " + environment + " " + VELMORA_EXECUTABLE +
                                  " --headless --frames 3 --data-dir " + (folder / "data").string() +
                                  " > /dev/null 2>&1";
            int status = std::system(command.c_str());
            // A run killed by a signal has no exit code, so it becomes -1 and cannot equal the
            // expected 0.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        };
        // Call this only between runs. The store is a local, so it stops being the current one
        // before it is destroyed, and the next run starts after it is gone.
        auto stored = [&] {
            Engine::SettingsStore store;
            store.Open(folder / "data" / "velmora.db");
            Engine::SettingsStore::SetCurrent(&store);
            std::string value =
                Velmora::ADataManager::GetString(Velmora::GameUtils::VLDataManager::LANGUAGE, "");
            Engine::SettingsStore::SetCurrent(nullptr);
            return value;
        };
        ASSERT_EQ(run(c.environment), 0) << c.environment;
        EXPECT_EQ(stored(), c.stored) << c.environment;
        // No row expects DE, so a second start that took its language from this locale would not
        // match the stored value.
        ASSERT_EQ(run("LC_ALL=de_DE.UTF-8"), 0);
        EXPECT_EQ(stored(), c.stored) << "a later start keeps the first language";
    }
    fs::remove_all(folder);
}

} // namespace
