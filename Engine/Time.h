#pragma once
#include <functional>

namespace Engine {

// Source of real (wall) time in seconds. Tests inject a manual one to step frames exactly.
class RealClock {
public:
    virtual ~RealClock() = default;
    virtual double Now() = 0;
};

class ManualClock final : public RealClock {
public:
    double Now() override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
};

class SystemClock final : public RealClock {
public:
    double Now() override;
};

// The clocks of the current world, read by components (game time is scaled; real time is not).
class Time {
public:
    static float time();
    static float unscaledTime();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static long long frameCount();
    // Game time as a double, for long runs where float precision would drift.
    static double timeAsDouble();
};

} // namespace Engine
