/*
 * Brings the tool kit's root into the current world from its template, or logs an error and leaves
 * the world as it was when the world or the template is missing.
 */
#include "GameUtils/Scripts/VLBootstrapper.h"

#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/Resources/Resources.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/VLManager.h"

namespace Velmora::GameUtils {

void VLBootstrapper::ExecuteVLManager() {
    if (VLManager::VLMANAGER) return;
    Engine::World* world = Engine::World::Current();
    if (!world) {
        Engine::Log::Error("[GameUtils] VLBootstrapper : no world to start the tool kit in");
        return;
    }
    Engine::Node* root = Engine::Resources::LoadTemplate(TemplateName);
    if (!root) {
        Engine::Log::Error(std::string("[GameUtils] VLBootstrapper : the template \"") + TemplateName +
                           "\" is missing");
        return;
    }
    // Instantiate runs VLManager::Awake on the copy, which fills VLMANAGER, so a later call ends
    // at the first test.
    if (Engine::Node* copy = world->Instantiate(*root)) world->DontDestroyOnLoad(copy);
}

} // namespace Velmora::GameUtils
