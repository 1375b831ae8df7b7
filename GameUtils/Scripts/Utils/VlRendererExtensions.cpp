/*
 * The setters loop over the material slots by reference, so edits land in the renderer itself, and
 * a renderer without materials is left as it is.
 */
#include "GameUtils/Scripts/Utils/VlRendererExtensions.h"

float VlRendererExtensions::GetOpacity(const Engine::Renderer& that) {
    // Later slots are not consulted, even when their alpha differs.
    return that.materials.empty() ? 0.0f : that.materials.front().color.a;
}

void VlRendererExtensions::SetOpacity(Engine::Renderer& that, float a) {
    for (Engine::Material& material : that.materials)
        material.color.a = a;
}

void VlRendererExtensions::SetColor(Engine::Renderer& that, const Engine::Color& color) {
    // Alpha is overwritten too, unlike in SetOpacity.
    for (Engine::Material& material : that.materials)
        material.color = color;
}

void VlRendererExtensions::ChangeAllMaterial(Engine::Renderer& that, const Engine::Material& m) {
    for (Engine::Material& material : that.materials)
        material = m;
}
