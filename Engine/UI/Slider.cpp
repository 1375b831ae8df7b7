/*
 * Keeps a number inside its range and turns touches into it. Values pass through Rule for limits
 * and rounding, then Place moves the fill and handle anchors. FollowTouch maps a touch to a
 * fraction of the track and hands it to the same setters, and SetValue notifies after Place has
 * run.
 */
#include "Engine/UI/Slider.h"

#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/UI/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Slider::Fields(FieldIO& io) {
    io("minValue", minValue_);
    io("maxValue", maxValue_);
    io("wholeNumbers", wholeNumbers_);
    io("value", value_);
    io("fillRect", fillRect);
    io("handleRect", handleRect);
    io("interactable", interactable);
}

void Slider::Awake() {
    // Fields writes the value without Rule, so it is brought into range here, with no listeners
    // run.
    value_ = Rule(value_);
    Place();
}

float Slider::Rule(float value) const {
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    value = std::clamp(value, lo, hi);
    if (!wholeNumbers_) return value;
    // Rounding may step past a bound that is not whole; stay on the whole numbers inside.
    float wholeLo = std::ceil(lo), wholeHi = std::floor(hi);
    // Bounds 0.5 and 3.7 allow 1 to 3, so 3.6 rounds to 4 and is held at 3. Bounds 0.2 and 0.8
    // contain no whole number, so the value stays unrounded.
    return wholeLo <= wholeHi ? std::clamp(std::round(value), wholeLo, wholeHi) : value;
}

void Slider::SetMinValue(float value) {
    minValue_ = value;
    SetValue(value_);
    Place();
}

void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    SetValue(value_);
    Place();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    SetValue(value_);
}

void Slider::SetValue(float value) {
    float before = value_;
    SetValueWithoutNotify(value);
    if (value_ != before) onValueChanged.Invoke("Slider on " + GetNode()->Name(), value_);
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Rule(value);
    Place();
}

float Slider::NormalizedValue() const {
    // Reversed bounds work because both differences change sign: from 10 to 0, value 8 gives -2 /
    // -10 = 0.2.
    return maxValue_ == minValue_ ? 0.0f : (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(minValue_ + std::clamp(fraction, 0.0f, 1.0f) * (maxValue_ - minValue_));
}

void Slider::FollowTouch(const glm::vec2& local) {
    if (!interactable) return;
    auto* own = GetNode()->GetComponent<RectTransform>();
    if (!own) return;
    const RectTransform* track = own;
    for (const Ref<RectTransform>& part : {handleRect, fillRect}) {
        Node* parent = part ? part->GetNode()->Parent() : nullptr;
        if (auto* rt = parent ? parent->GetComponent<RectTransform>() : nullptr) {
            track = rt;
            break;
        }
    }
    glm::vec2 p = local;
    // Goes from the slider's frame up to the canvas and down into the track's, which relies on
    // both lying on the same canvas.
    if (track != own)
        p = glm::vec2(glm::inverse(track->ToCanvas()) * own->ToCanvas() * glm::vec4(local, 0.0f, 1.0f));
    Rect rect = track->LocalRect();
    float width = rect.Size().x;
    if (width <= 0) return;
    // On a track from -100 to 100, a touch at x 50 gives 0.75; touches past the ends are clamped.
    SetNormalizedValue((p.x - rect.min.x) / width);
}

void Slider::Place() {
    float f = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = f;
    }
    if (RectTransform* handle = handleRect.Get()) handle->anchorMin.x = handle->anchorMax.x = f;
}

} // namespace Engine
