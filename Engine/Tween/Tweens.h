#pragma once
#include "Engine/Color.h"
#include "Engine/Tween/Tween.h"

#include <functional>
#include <glm/glm.hpp>

namespace Engine {

class Node;
class Object;

// Starts and stops tweens in the target's world, or the current one for a target outside any
// scene (adding the world's TweenSystem on first use).
//
// A tween belongs to its target (the node, or the owner given for accessor tweens): when the
// target is destroyed the tween ends silently, without writing or calling anything. Tweens run
// on the game clock, so a time scale of 0 freezes them, unless set unscaled. A tween first
// moves in the frame after the one that created it and reads its start values when its delay
// is over. Unless given an ease a tween uses DefaultEase, Ease::OutQuad; a shake runs linearly.
// A null node or a missing accessor is logged and gives an inactive handle. Accessor tweens
// accept a null owner: they then belong to nothing and run until they end or are killed
// through their handle.
class Tweens {
public:
    // World position to target.
    static Tween Move(Node* node, const glm::vec3& target, float duration);
    // Position relative to the parent to target.
    static Tween LocalMove(Node* node, const glm::vec3& target, float duration);
    // Local scale to a uniform scale, or per axis.
    static Tween Scale(Node* node, float target, float duration);
    static Tween Scale(Node* node, const glm::vec3& target, float duration);
    // World position to target in numJumps hops, each rising jumpPower above the straight line.
    static Tween Jump(Node* node, const glm::vec3& target, float jumpPower, int numJumps, float duration);
    // A colour reached through accessors (a material's, an image's...), owned by owner.
    static Tween ColorTo(Object* owner, std::function<Color()> get, std::function<void(const Color&)> set,
                         const Color& target, float duration);
    // An opacity (or any float) reached through accessors, from its value at the start.
    static Tween FadeTo(Object* owner, std::function<float()> get, std::function<void(float)> set,
                        float target, float duration);
    // A float from a fixed value to another, written through set.
    static Tween Float(Object* owner, float from, float to, float duration, std::function<void(float)> set);
    // Shakes the local position (relative to the parent) around its value at the start, at most
    // strength away on each axis (0 leaves an axis alone), about vibrato direction changes per
    // second, each up to randomness degrees off a straight reversal, closing in with fadeOut;
    // it ends exactly where it started.
    static Tween ShakePosition(Node* node, float duration, const glm::vec3& strength, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);

    // Ends the live tweens of target (see Tween::Kill for completing); returns how many.
    static int Kill(Object* target, bool complete = false);
    static bool IsTweening(Object* target);
    // Live tweens in the current world.
    static int Count();
};

} // namespace Engine
