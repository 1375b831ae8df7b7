#pragma once
#include "Engine/Component.h"
#include "Engine/Input/DragHandler.h"
#include "Engine/ListenerList.h"
#include "Engine/Object.h"

namespace Engine {

class RectTransform;

// A value between minValue and maxValue, set by dragging along its track from left to right
// (touches come through TouchInput: the value follows the touch from the moment it goes down).
// The value is kept within the range (either bound may be the larger) and, with wholeNumbers,
// rounded. Setting it runs the listeners only when it changes. The fill's right edge and the
// handle follow the value across their parent's rectangle; the track a touch maps onto is the
// handle's parent, else the fill's, else the slider's own rectangle. A slider that is not
// interactable still catches touches but does nothing with them.
class Slider final : public Component, public DragHandler {
    ENGINE_COMPONENT(Slider)
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    bool interactable = true;
    ListenerList<float> onValueChanged;

    void Fields(FieldIO& io) override;
    void Awake() override;

    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    bool WholeNumbers() const { return wholeNumbers_; }
    // These keep the value within the new rules (running the listeners if that changes it).
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool whole);

    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range from minValue (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    void OnPointerDown(const glm::vec2& local) override { FollowTouch(local); }
    void OnDrag(const glm::vec2& local) override { FollowTouch(local); }

private:
    float Rule(float value) const;
    void FollowTouch(const glm::vec2& local);
    void Place();

    float minValue_ = 0.0f, maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

} // namespace Engine
