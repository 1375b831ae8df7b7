#pragma once
#include "Engine/Animation/AnimatorData.h"
#include "Engine/Component.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// An animation controller: plays one state at a time, moves between states by transitions
// driven by its parameters, and raises the current state's events, each calling
// OnAnimationEvent(function) on the components of its node. The controller's data (parameters,
// states, transitions) comes from the template and is read when the component wakes. Runs in
// the animation phase on the scaled game clock (see AnimationSystem).
class Animator final : public Component {
    ENGINE_COMPONENT(Animator)
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState; // empty: the first state
    float speed = 1.0f;       // playback rate; negative counts as 0

    void Fields(FieldIO& io) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Unknown parameters, or a bool set as a trigger and the reverse, get a warning and change
    // nothing. GetBool also reads whether a trigger is set.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // The state being played ("" without states) and how far into it: seconds, and cycles of
    // its duration (the integer part counts completed loops; a state that does not loop stays
    // past 1 once it has ended).
    const std::string& CurrentStateName() const;
    bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
    float StateTime() const { return static_cast<float>(time_); }
    float NormalizedTime() const;

    // One step of dt seconds: takes the first transition that holds (transitions from any
    // state first, then the current state's, each in their order), then advances the state's
    // time and raises the events it passed, in time order. A state just entered raises its
    // events at time 0 too.
    void Advance(float dt);
    // Seconds of game time until a step could change anything besides the state's clock (take
    // a transition, raise an event): 0 when the next step could, infinity when none will
    // without a parameter change.
    double SecondsToNextChange() const;

private:
    struct Condition {
        int parameter;
        bool wanted;
    };
    struct Link {
        int from; // -1: any state
        int to;
        std::vector<Condition> conditions;
        float exitTime;
    };

    int ParameterIndex(const std::string& name) const;
    AnimatorParameter* Writable(const std::string& name, bool trigger);
    int StateIndex(const std::string& name) const;
    void Resolve();
    bool Holds(const Link& link) const;
    void Enter(int state);
    std::vector<std::string> EventsUpTo(double now) const;
    void Raise(const std::vector<std::string>& functions);
    std::string Context() const;

    std::vector<Link> links_;
    int current_ = -1;
    double time_ = 0;
    bool fresh_ = false;            // entered since the last step: events at time 0 are still due
    std::set<std::string> unheard_; // functions already reported as having no receiver
};

} // namespace Engine
