/*
 * Registers the engine's own component types, from renderers and colliders to interface controls
 * and constraints, with ComponentRegistry.
 */
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/LookAtConstraint.h"
#include "Engine/Animation/UprightConstraint.h"
#include "Engine/Camera/Camera.h"
#include "Engine/ComponentRegistry.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Dropdown.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/Toggle.h"

namespace Engine {

// No static object triggers this, so the registrations take effect when the function is called,
// and that has to happen before anything looks these types up in the registry. The type is the
// whole argument of a Register call, so a new engine component needs its header included above and
// a line of its own here.
void RegisterEngineComponents() {
    ComponentRegistry::Register<MeshRenderer>();
    ComponentRegistry::Register<SpriteRenderer>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<SphereCollider>();
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<RectTransform>();
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<Toggle>();
    ComponentRegistry::Register<Slider>();
    ComponentRegistry::Register<Dropdown>();
    ComponentRegistry::Register<InputField>();
    ComponentRegistry::Register<Animator>();
    ComponentRegistry::Register<LookAtConstraint>();
    ComponentRegistry::Register<UprightConstraint>();
}

} // namespace Engine
