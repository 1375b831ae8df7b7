/*
 * Hands each drawn type's fields to a FieldIO under fixed names. The mesh and sprite renderers
 * pass the base Renderer's fields first, so materials, order and visibility go along with their
 * own.
 */
#include "Engine/Render/Renderer.h"

#include "Engine/FieldIO.h"
#include "Engine/Render/Texture.h"

namespace Engine {

void Material::Fields(FieldIO& io) {
    io("color", color);
}

void Renderer::Fields(FieldIO& io) {
    io("materials", materials);
    io("sortingOrder", sortingOrder);
    io("visible", visible);
}

void MeshRenderer::Fields(FieldIO& io) {
    Renderer::Fields(io);
    io("size", size);
    io("center", center);
}

void SpriteRenderer::Fields(FieldIO& io) {
    Renderer::Fields(io);
    io("sprite", sprite);
    io("color", color);
    io("size", size);
    io("billboard", billboard);
    io("flipX", flipX);
}

} // namespace Engine
