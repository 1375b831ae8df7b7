#pragma once
#include "Engine/Object.h"
#include "Engine/System.h"

#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace Engine {

class Button;
class Node;

// Play without a pointer: the arrow keys (or a pad's D-pad) move a focus ring over what a touch
// could press now, and activating touches it through TouchInput, as a finger would there.
//
// The targets are the buttons, on screen and world canvases, that are enabled on active nodes,
// interactable, accepted by the filter and reached by a touch at some point of their rectangle
// (a window on top hides what lies under it). Left and Right step through them in reading order
// (rows top to bottom, each left to right, wrapping); Up and Down go to the nearest row in that
// direction, to its target nearest sideways, else step like Left and Right. When the focused target goes away
// (a touched tile flies off) the focus passes to the one that followed it in reading order.
//
// Requests are queued and applied in the input phase. The first request after a touch only
// shows the ring (on the first target); a touch hides it again. Created on first use.
class FocusNavigation final : public System {
public:
    enum class Move { Left, Right, Up, Down };

    struct Target {
        Button* button = nullptr;
        glm::vec2 min{0.0f}, max{0.0f}; // the bounds on screen, in pixels (y down)
        glm::vec2 touchPoint{0.0f};     // where a touch reaches it
    };

    static FocusNavigation& Of(World& world);
    explicit FocusNavigation(World& world) : world_(world) {}

    void Request(Move move);
    void Activate();
    // A touch or click: the ring goes until the next request.
    void PointerUsed();

    // Which buttons may take the focus beyond being pressable (a game leaves out what a touch
    // there would ignore); null: all.
    void SetFilter(std::function<bool(const Button&)> filter) { filter_ = std::move(filter); }

    Button* Focused() const;
    // The targets now, in reading order.
    std::vector<Target> Targets() const;

    void Run(World& world) override;

private:
    enum class Pending { Left, Right, Up, Down, Activate };

    bool Eligible(const Button& button) const;
    bool Locate(Button& button, Target& out) const;
    void Apply(Pending request);
    // Focus on what followed the last focused target, once it can take no focus any more.
    void Refocus();
    void PlaceRing();
    void HideRing();

    World& world_;
    std::function<bool(const Button&)> filter_;
    std::vector<Pending> pending_;
    Ref<Button> focused_;
    Target last_; // the focused target where it was last seen
    bool shown_ = false;
    Ref<Node> ring_;
};

} // namespace Engine
