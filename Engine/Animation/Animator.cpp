/*
 * Plays a state machine described by names in template data. Awake resolves those names into
 * index-based links and enters the starting state, and enabling the component registers it with
 * the AnimationSystem, which calls Advance each frame. Advance picks a transition, collects the
 * events the step passes, moves the clock and only then raises the events. SecondsToNextChange
 * predicts when a step will next matter, so its rules have to stay in line with those of Advance,
 * Holds and EventsUpTo.
 */
#include "Engine/Animation/Animator.h"

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/World.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace Engine {

void Animator::Fields(FieldIO& io) {
    io("parameters", parameters);
    io("states", states);
    io("transitions", transitions);
    io("defaultState", defaultState);
    io("speed", speed);
}

void Animator::Awake() {
    Resolve();
    int start = defaultState.empty() ? 0 : StateIndex(defaultState);
    if (start < 0) {
        Log::Error("default state \"" + defaultState + "\" does not exist; starting in the first state",
                   Context());
        start = 0;
    }
    // Without states current_ stays -1, which the stepping and query methods check before they
    // index states.
    if (!states.empty()) Enter(start);
}

void Animator::OnEnable() {
    AnimationSystem::Of(*GetWorld()).Add(*this);
}

void Animator::OnDisable() {
    // Looks the system up instead of calling Of, so disabling never creates one.
    if (World* world = GetWorld())
        if (auto* system = world->GetSystem<AnimationSystem>()) system->Remove(*this);
}

std::string Animator::Context() const {
    return GetNode() ? "Animator on " + GetNode()->Name() : "Animator";
}

int Animator::ParameterIndex(const std::string& name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::StateIndex(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Finds a parameter of the wanted kind, or warns and returns null. The pointer goes into the
// parameters vector, so it must not be kept past a change to that vector.
AnimatorParameter* Animator::Writable(const std::string& name, bool trigger) {
    int i = ParameterIndex(name);
    if (i < 0) {
        Log::Warning("parameter \"" + name + "\" does not exist", Context());
        return nullptr;
    }
    if (parameters[i].trigger != trigger) {
        Log::Warning("parameter \"" + name + "\" is not a " + (trigger ? "trigger" : "bool"), Context());
        return nullptr;
    }
    return &parameters[i];
}

void Animator::SetBool(const std::string& name, bool value) {
    if (auto* p = Writable(name, false)) p->value = value;
}

bool Animator::GetBool(const std::string& name) const {
    int i = ParameterIndex(name);
    if (i < 0) {
        Log::Warning("parameter \"" + name + "\" does not exist", Context());
        return false;
    }
    return parameters[i].value;
}

void Animator::SetTrigger(const std::string& name) {
    if (auto* p = Writable(name, true)) p->value = true;
}

void Animator::ResetTrigger(const std::string& name) {
    if (auto* p = Writable(name, true)) p->value = false;
}

const std::string& Animator::CurrentStateName() const {
    // Static, because the method returns a reference that has to outlive the call.
    static const std::string none;
    return current_ < 0 ? none : states[current_].name;
}

float Animator::NormalizedTime() const {
    if (current_ < 0) return 0.0f;
    float duration = states[current_].duration;
    // A state without duration counts as already finished, so an exit time up to 1 is reached at
    // once.
    return duration > 0 ? static_cast<float>(time_ / duration) : 1.0f;
}

// Turns the transitions' names into indices once; a transition naming something unknown is
// reported and left out, so a typo in a template shows instead of silently never firing.
void Animator::Resolve() {
    // EventsUpTo relies on this order; the stable sort keeps events with equal times in their
    // template order.
    for (AnimatorState& s : states)
        std::stable_sort(s.events.begin(), s.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    links_.clear();
    for (const AnimatorTransition& t : transitions) {
        std::string what =
            "transition \"" + (t.from.empty() ? std::string("any") : t.from) + "\" -> \"" + t.to + "\"";
        // In from, -1 means both any state and a name that was not found, so the check below also
        // looks at whether t.from is empty.
        Link link{t.from.empty() ? -1 : StateIndex(t.from), StateIndex(t.to), {}, t.exitTime};
        bool valid = true;
        if ((!t.from.empty() && link.from < 0) || link.to < 0) {
            Log::Error(what + " names a state that does not exist", Context());
            valid = false;
        }
        for (const std::string& c : t.conditions) {
            bool negated = !c.empty() && c[0] == '!';
            std::string name = negated ? c.substr(1) : c;
            int p = ParameterIndex(name);
            // A trigger can't be negated: conditions may only wait for it to be set.
            if (p < 0 || (negated && parameters[p].trigger)) {
                Log::Error(what + " has an invalid condition \"" + c + "\"", Context());
                valid = false;
                continue;
            }
            link.conditions.push_back({p, !negated});
        }
        if (valid) links_.push_back(std::move(link));
    }
}

bool Animator::Holds(const Link& link) const {
    if (link.exitTime >= 0 && NormalizedTime() < link.exitTime) return false;
    // An empty condition list holds, so a transition can fire on its exit time alone.
    return std::all_of(link.conditions.begin(), link.conditions.end(),
                       [&](const Condition& c) { return parameters[c.parameter].value == c.wanted; });
}

void Animator::Enter(int state) {
    current_ = state;
    time_ = 0;
    fresh_ = true;
}

void Animator::Advance(float dt) {
    if (current_ < 0) return;
    const Link* taken = nullptr;
    // Skipping links to the current state keeps a bool that stays true from restarting that state
    // on each step.
    for (const Link& l : links_)
        if (l.from < 0 && l.to != current_ && Holds(l)) {
            taken = &l;
            break;
        }
    if (!taken)
        for (const Link& l : links_)
            if (l.from == current_ && Holds(l)) {
                taken = &l;
                break;
            }
    if (taken) {
        // Only the triggers of the transition taken are used up; others stay set for a later step.
        for (const Condition& c : taken->conditions)
            if (parameters[c.parameter].trigger) parameters[c.parameter].value = false;
        Enter(taken->to);
    }
    // The step's full time counts toward a state entered just above.
    double now = time_ + static_cast<double>(std::max(0.0f, dt * speed));
    // EventsUpTo compares against the old time_ and fresh_, so it runs before they change. Raise
    // comes last because a receiver may set parameters or destroy this node.
    std::vector<std::string> due = EventsUpTo(now);
    time_ = now;
    fresh_ = false;
    Raise(due);
}

double Animator::SecondsToNextChange() const {
    constexpr double never = std::numeric_limits<double>::infinity();
    if (current_ < 0) return never;
    if (fresh_) return 0;
    const AnimatorState& s = states[current_];
    const double rate = std::max(0.0f, speed);
    auto after = [&](double stateTime) {
        // Converts state time to game time: from 1.0 to 1.5 at speed 2 takes 0.25 s.
        return rate > 0 ? std::max(0.0, (stateTime - time_) / rate) : never;
    };
    double next = never;
    for (const Link& l : links_) {
        // The same choice of links as in Advance: the current state's own, and those from any
        // state that lead elsewhere.
        if (l.from >= 0 ? l.from != current_ : l.to == current_) continue;
        bool conditions = std::all_of(l.conditions.begin(), l.conditions.end(), [&](const Condition& c) {
            return parameters[c.parameter].value == c.wanted;
        });
        if (!conditions) continue;
        if (l.exitTime < 0 || s.duration <= 0) return 0;
        next = std::min(next, after(static_cast<double>(l.exitTime) * s.duration));
    }
    for (const AnimationEvent& e : s.events) {
        double t = e.time;
        if (s.loop && s.duration > 0) {
            // Finds the event's next occurrence. With a duration of 2, time_ 5.5 and an event at
            // 1, the current cycle gives 5, already past, so it becomes 7.
            t += std::floor(time_ / s.duration) * s.duration;
            if (t <= time_) t += s.duration;
        } else if (t <= time_) {
            continue;
        }
        next = std::min(next, after(t));
    }
    return next;
}

// Events whose time lies in (time_, now], or [time_, now] in a state just entered; a looping
// state raises its events again in every cycle it passes.
std::vector<std::string> Animator::EventsUpTo(double now) const {
    std::vector<std::string> due;
    const AnimatorState& s = states[current_];
    if (s.events.empty()) return due;
    // Leaving out the lower bound keeps an event that falls exactly on a step's end from being
    // raised again by the next step.
    auto passed = [&](double t) { return (t > time_ || (fresh_ && t >= time_)) && t <= now; };
    double d = s.duration;
    if (!s.loop || d <= 0) {
        for (const AnimationEvent& e : s.events)
            if (passed(e.time)) due.push_back(e.function);
        return due;
    }
    // Walks each cycle the step touches. With a duration of 1 and an event at 0.25, a step from
    // 0.9 to 2.3 raises it twice, at 1.25 and 2.25.
    for (double k = std::floor(time_ / d); k <= std::floor(now / d); ++k)
        for (const AnimationEvent& e : s.events)
            if (passed(k * d + e.time)) due.push_back(e.function);
    return due;
}

void Animator::Raise(const std::vector<std::string>& functions) {
    // A receiver may destroy this node outright; the handle tells when to stop.
    Ref<Animator> self(this);
    // Taken now, because the node may be gone when a message is logged.
    const std::string context = Context();
    for (const std::string& function : functions) {
        bool heard = false;
        // The count is read afresh each round, since a receiver may add or remove components.
        for (size_t i = 0; self && i < GetNode()->ComponentCount(); ++i) {
            Component* c = GetNode()->ComponentAt(i);
            if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
            try {
                // The call stands before the "or", so later components still get the event after
                // one has heard it.
                heard = c->OnAnimationEvent(function) || heard;
            } catch (const std::exception& e) {
                heard = true;
                Log::Error("animation event \"" + function + "\" threw: " + e.what(), context);
            } catch (...) {
                heard = true;
                Log::Error("animation event \"" + function + "\" threw an unknown exception", context);
            }
        }
        if (!self) return;
        // insert reports true only the first time, which limits the warning to once per function
        // name.
        if (!heard && unheard_.insert(function).second)
            Log::Warning("animation event \"" + function + "\" has no receiver", context);
    }
}

} // namespace Engine
