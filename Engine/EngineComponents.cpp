#include "Engine/ComponentRegistry.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace Engine {

void RegisterEngineComponents() {
    ComponentRegistry::Register<MeshRenderer>();
    ComponentRegistry::Register<SpriteRenderer>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<Text>();
}

} // namespace Engine
