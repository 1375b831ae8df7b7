#pragma once
#include "Engine/UI/RectTransform.h"

// Edges of an on-screen rectangle as insets from its anchors: left and bottom move the lower-left corner,
// right and top pull the upper-right corner in. The other coordinate of each corner stays.
class VlRectExtensions {
public:
    static void SetLeft(Engine::RectTransform& that, float left);
    static void SetRight(Engine::RectTransform& that, float right);
    static void SetTop(Engine::RectTransform& that, float top);
    static void SetBottom(Engine::RectTransform& that, float bottom);
};
