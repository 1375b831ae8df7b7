#pragma once
#include "Engine/Object.h"
#include "Engine/System.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Engine {

class Button;
class Canvas;
class Component;
class RectTransform;

// Routes touches to buttons and drag handlers (sliders). Touch events are queued and delivered
// in order in the next frame's input phase. A touch reaches the topmost such element under the
// point where it goes down, if enabled on an active node: screen canvases first (higher
// sorting order, then later in the scene, on top), then elements on world-space canvases by
// nearest depth from their canvas's camera. A button is pressed when the touch goes up on it
// again; one that is not interactable swallows the touch. A drag handler follows the touch from
// down to up, wherever it moves. One touch at a time: a new one going down ends the one held
// (pressing nothing). Created on first use.
class TouchInput final : public System {
public:
    static TouchInput& Of(World& world);
    explicit TouchInput(World& world) : world_(world) {}

    // Entries for the window's event loop, at screen points in pixels, origin top-left, y down.
    void TouchDown(const glm::vec2& screenPoint);
    void TouchMove(const glm::vec2& screenPoint);
    void TouchUp(const glm::vec2& screenPoint);
    // A tap (or click): down and up at one point.
    void Touch(const glm::vec2& screenPoint);
    // The button a touch there would reach now (interactable or not), or null.
    Button* ButtonAt(const glm::vec2& screenPoint) const;
    // Presses at once the first button named so that is enabled on an active node and
    // interactable, as a touch would. False (with a warning when none exists) otherwise.
    bool PressButton(const std::string& name);

    void Run(World& world) override;

private:
    enum class TouchKind { Down, Move, Up };
    struct TouchEvent {
        TouchKind kind;
        glm::vec2 point;
    };

    // A Button or DragHandler on an active node, with its element and that element's canvas.
    struct Receiver {
        Component* target;
        RectTransform* element;
        Canvas* canvas;
    };
    // Every receiver in tree order, gathered again only when the scene changed
    // (World::SceneRevision): a touch, or an automatic player's probe, walks no tree.
    const std::vector<Receiver>& Receivers() const;
    // The Button or DragHandler component a touch there reaches, or null.
    Component* TargetAt(const glm::vec2& screenPoint) const;
    bool Receives(Component& c) const; // a Button or a DragHandler
    std::optional<glm::vec2> LocalPoint(const Component& target, const glm::vec2& screenPoint) const;
    void Down(const glm::vec2& point);
    void Move(const glm::vec2& point);
    void Release(const glm::vec2& point, bool press);

    World& world_;
    std::vector<TouchEvent> pending_;
    Ref<Component> held_; // what the touch went down on
    bool down_ = false;
    glm::vec2 lastPoint_{0.0f};
    mutable std::unordered_map<const std::type_info*, bool> receives_; // by dynamic type
    mutable std::vector<Receiver> receivers_;
    mutable uint64_t revision_ = 0;
    mutable bool gathered_ = false;
};

} // namespace Engine
