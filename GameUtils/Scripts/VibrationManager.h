#pragma once
#include "Engine/Device/Haptics.h"
#include "GameUtils/Scripts/BaseManager.h"

#include <map>
#include <string>

namespace Velmora::GameUtils {

// Haptic feedback by kind, after the configuration's and the player's switches and a per-key
// rate limit on game time: a request within delta seconds of the last played one of the same
// key is dropped. Plays through Engine::Haptics::Current() (see Engine/Device/Haptics.h for
// how each preset feels).
class VibrationManager : public BaseManager {
    ENGINE_COMPONENT(VibrationManager)
public:
    // The kind of CustomVibration where a preset is expected.
    static constexpr int CustomType = -1;

    void Awake() override;

    void SoftImpact(float delta = 0.03f, const std::string& key = "");
    void LightImpact(float delta = 0.03f, const std::string& key = "");
    void MediumImpact(float delta = 0.03f, const std::string& key = "");
    void HeavyImpact(float delta = 0.03f, const std::string& key = "");
    void RigidImpact(float delta = 0.03f, const std::string& key = "");
    void Failure(float delta = 0.03f, const std::string& key = "");
    void Selection(float delta = 0.03f, const std::string& key = "");
    void Success(float delta = 0.03f, const std::string& key = "");
    void Warning(float delta = 0.03f, const std::string& key = "");
    // A constant vibration (amplitude and frequency 0..1, duration in seconds) under key itself.
    void CustomVibration(float amplitude, float frequency, float duration, float delta = 0.03f,
                         const std::string& key = "");
    // Above 0.66 heavy, above 0.33 medium, else light.
    void SmartImpact(float impact, float delta = 0.03f, const std::string& key = "");

    // type: a preset's value (Engine::HapticPreset) or CustomType.
    void _VibrationCheck(int type, float delta, const std::string& key, float amplitude = 0,
                         float frequency = 0, float duration = 0);
    void _Vibration(int type, float delta, const std::string& key, float amplitude, float frequency,
                    float duration);

    // Per rate-limit key, the game time before which that key refuses requests.
    const std::map<std::string, float>& vibrations() const { return _vibrations; }

private:
    void Preset(Engine::HapticPreset preset, float delta, const std::string& key);

    std::map<std::string, float> _vibrations;
};

} // namespace Velmora::GameUtils
