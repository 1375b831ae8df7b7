/*
 * Translates run-time text through the tool kit held in VLBehaviour's registry, and returns the
 * English unchanged when no translator is reached.
 */
#include "Src/Scripts/Utils/Translate.h"

#include "GameUtils/Scripts/I18n/I18nManager.h"
#include "GameUtils/Scripts/VLManager.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <algorithm>
#include <cctype>

namespace Velmora {

std::string Translate(const std::string& english, const Engine::Node* context) {
    GameUtils::VLManager* root = VLBehaviour::VLMANAGER.Get();
    // VLMANAGER is filled by a component's Awake, so earlier calls may find it empty.
    GameUtils::I18nManager* i18n = root ? root->i18nManager.Get() : nullptr;
    // Numbers and marks ("{0}/3", "???") read the same in every language.
    const bool words =
        std::any_of(english.begin(), english.end(), [](unsigned char c) { return std::isalpha(c); });
    return i18n && words ? i18n->GetString(english, context) : english;
}

} // namespace Velmora
