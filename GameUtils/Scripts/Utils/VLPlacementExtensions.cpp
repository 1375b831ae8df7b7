/*
 * Resets a node's placement and returns the same node, so calls can be chained.
 */
#include "GameUtils/Scripts/Utils/VLPlacementExtensions.h"

namespace Velmora {

Engine::Node& VLPlacementExtensions::ResetLocalPlacement(Engine::Node& that) {
    that.SetLocalPosition(glm::vec3(0.0f));
    // glm takes w first, so this is the identity rotation.
    that.SetLocalRotation(glm::quat(1, 0, 0, 0));
    that.SetLocalScale(glm::vec3(1.0f));
    return that;
}

Engine::Node& VLPlacementExtensions::ResetWorldPlacement(Engine::Node& that) {
    that.SetPosition(glm::vec3(0.0f));
    that.SetRotation(glm::quat(1, 0, 0, 0));
    // Scale is reset locally, so a parent's scale still applies.
    that.SetLocalScale(glm::vec3(1.0f));
    return that;
}

} // namespace Velmora
