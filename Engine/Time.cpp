/*
 * Gives the clocks of the current world to callers that hold no World, with zero times and a time
 * scale of 1 when there is none.
 */
#include "Engine/Time.h"

#include "Engine/World.h"

#include <chrono>

namespace Engine {

double SystemClock::Now() {
    using namespace std::chrono;
    // Set by the first call, which therefore returns about 0; later calls count from there, and
    // steady_clock never runs backwards.
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

namespace {
World* W() {
    return World::Current();
}
} // namespace

float Time::time() {
    return W() ? static_cast<float>(W()->GameTime()) : 0.0f;
}
double Time::timeAsDouble() {
    return W() ? W()->GameTime() : 0.0;
}
float Time::unscaledTime() {
    return W() ? static_cast<float>(W()->RealTime()) : 0.0f;
}
float Time::deltaTime() {
    return W() ? W()->DeltaTime() : 0.0f;
}
float Time::unscaledDeltaTime() {
    return W() ? W()->UnscaledDeltaTime() : 0.0f;
}
float Time::fixedDeltaTime() {
    return World::FixedDeltaTime;
}
float Time::timeScale() {
    return W() ? W()->TimeScale() : 1.0f;
}
void Time::SetTimeScale(float scale) {
    if (W()) W()->SetTimeScale(scale);
}
long long Time::frameCount() {
    return W() ? W()->FrameCount() : 0;
}

} // namespace Engine
