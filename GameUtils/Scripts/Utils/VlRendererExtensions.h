#pragma once
#include "Engine/Color.h"
#include "Engine/Render/Renderer.h"

// Colour helpers over every material of a renderer.
class VlRendererExtensions {
public:
    // Alpha of the first material's colour; 0 without materials.
    static float GetOpacity(const Engine::Renderer& that);
    // Alpha a on every material, keeping red, green and blue.
    static void SetOpacity(Engine::Renderer& that, float a);
    static void SetColor(Engine::Renderer& that, const Engine::Color& color);
    // Every material slot gets m.
    static void ChangeAllMaterial(Engine::Renderer& that, const Engine::Material& m);
};
