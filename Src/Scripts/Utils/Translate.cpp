#include "Src/Scripts/Utils/Translate.h"

#include "GameUtils/Scripts/I18n/I18nManager.h"
#include "GameUtils/Scripts/VLManager.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

namespace Velmora {

std::string Translate(const std::string& english, const Engine::Node* context) {
    GameUtils::VLManager* root = VLBehaviour::VLMANAGER.Get();
    GameUtils::I18nManager* i18n = root ? root->i18nManager.Get() : nullptr;
    return i18n && !english.empty() ? i18n->GetString(english, context) : english;
}

} // namespace Velmora
