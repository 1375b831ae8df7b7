/*
 * Each setter reads both corner offsets, replaces one coordinate and writes both back, so the
 * other three edges keep their values. Right and top are negated because they are insets:
 * SetRight(20) stores -20.
 */
#include "GameUtils/Scripts/Utils/VlRectExtensions.h"

void VlRectExtensions::SetLeft(Engine::RectTransform& that, float left) {
    that.SetOffsets({left, that.OffsetMin().y}, that.OffsetMax());
}

void VlRectExtensions::SetRight(Engine::RectTransform& that, float right) {
    that.SetOffsets(that.OffsetMin(), {-right, that.OffsetMax().y});
}

void VlRectExtensions::SetTop(Engine::RectTransform& that, float top) {
    that.SetOffsets(that.OffsetMin(), {that.OffsetMax().x, -top});
}

void VlRectExtensions::SetBottom(Engine::RectTransform& that, float bottom) {
    that.SetOffsets({that.OffsetMin().x, bottom}, that.OffsetMax());
}
