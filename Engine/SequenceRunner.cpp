/*
 * Moves each running sequence forward until it meets a wait that is not over or has no steps left.
 * Start does this at once, so leading calls run before it returns; Run does it for the sequences
 * present when it begins. Stopping only sets a flag, and Run alone removes entries, so a step may
 * start or stop sequences while the list is being walked.
 */
#include "Engine/SequenceRunner.h"

#include "Engine/Component.h"
#include "Engine/Log.h"
#include "Engine/Node.h"
#include "Engine/World.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace Engine {

SequenceId SequenceRunner::Start(Component& owner, Sequence sequence) {
    auto r = std::make_unique<Running>();
    r->id = nextId_++;
    r->owner = &owner;
    // The shared record stays readable after the owner is gone.
    r->ownerLife = owner.LifeRecord();
    r->sequence = std::move(sequence);
    Running& ref = *r;
    running_.push_back(std::move(r));
    SequenceId id = ref.id;
    // Pointer stays valid: elements are heap-allocated and removed only in Run().
    if (!Advance(ref)) ref.stopped = true;
    return id;
}

void SequenceRunner::Stop(SequenceId id) {
    for (auto& r : running_)
        if (r->id == id) r->stopped = true;
}

void SequenceRunner::StopAll(const Component& owner) {
    for (auto& r : running_)
        if (r->owner == &owner) r->stopped = true;
}

bool SequenceRunner::Advance(Running& r) {
    auto& steps = r.sequence.steps_;
    while (r.step < steps.size()) {
        // Checked before every step, because the call just made may have stopped the sequence or
        // ended its owner.
        if (r.stopped || !r.ownerLife->alive) return false;
        auto& s = steps[r.step];
        using K = Sequence::Kind;
        switch (s.kind) {
        case K::Call: {
            // Moved on before the call, so a step that throws is logged and not repeated.
            ++r.step;
            try {
                if (s.call) s.call();
            } catch (const std::exception& e) {
                Log::Error(std::string("sequence step threw: ") + e.what(), r.owner->TypeName());
            }
            break;
        }
        case K::LoopStart: {
            bool go = false;
            try {
                // A missing or throwing condition ends the loop. A body without a wait runs its
                // rounds within this one call.
                go = s.condition && s.condition();
            } catch (const std::exception& e) {
                Log::Error(std::string("sequence condition threw: ") + e.what(), r.owner->TypeName());
            }
            r.step = go ? r.step + 1 : s.jump;
            break;
        }
        case K::LoopEnd:
            r.step = s.jump;
            break;
        default: {
            long long frame = world_.FrameCount();
            if (r.waitFrame < 0) {
                // First visit: a Wait(0) reached in frame 10 stores 10 and returns, and ends in
                // frame 11 at the earliest.
                r.waitFrame = frame;
                if (s.kind == K::WaitGame) r.waitUntil = world_.GameTime() + s.seconds;
                if (s.kind == K::WaitReal) r.waitUntil = world_.RealTime() + s.seconds;
                return true;
            }
            if (frame <= r.waitFrame) return true;
            bool done = true;
            if (s.kind == K::WaitGame) done = world_.GameTime() >= r.waitUntil - 1e-9;
            if (s.kind == K::WaitReal) done = world_.RealTime() >= r.waitUntil - 1e-9;
            if (s.kind == K::WaitUntil) {
                try {
                    // A missing condition ends the wait, and so does a throwing one, since done is
                    // still true.
                    done = !s.condition || s.condition();
                } catch (const std::exception& e) {
                    Log::Error(std::string("sequence condition threw: ") + e.what(), r.owner->TypeName());
                }
            }
            if (!done) return true;
            // Marks the next wait as not begun, so it sets its own start.
            r.waitFrame = -1;
            ++r.step;
        }
        }
    }
    return false;
}

SequenceRunner::Due SequenceRunner::NextDue() const {
    Due due{false, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    using K = Sequence::Kind;
    for (const auto& r : running_) {
        if (r->stopped || !r->ownerLife->alive || r->step >= r->sequence.steps_.size()) continue;
        K kind = r->sequence.steps_[r->step].kind;
        if (r->waitFrame < 0 || (kind != K::WaitGame && kind != K::WaitReal)) {
            due.nextFrame = true;
        } else if (kind == K::WaitGame) {
            due.gameTime = std::min(due.gameTime, r->waitUntil);
        } else {
            due.realTime = std::min(due.realTime, r->waitUntil);
        }
    }
    return due;
}

void SequenceRunner::Run() {
    // Sequences started during this pass begin their waits now and are advanced next frame.
    size_t count = running_.size();
    // Indexed, because a step may start a sequence and make the vector reallocate; the Running
    // objects themselves stay put.
    for (size_t i = 0; i < count; ++i) {
        Running& r = *running_[i];
        if (r.stopped) continue;
        if (!Advance(r)) r.stopped = true;
    }
    std::erase_if(running_,
                  [](const std::unique_ptr<Running>& r) { return r->stopped || !r->ownerLife->alive; });
}

} // namespace Engine
