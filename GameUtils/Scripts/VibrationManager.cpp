/*
 * Filters haptic requests and passes the survivors to the current haptics device. The named
 * impacts go through Preset, which builds a rate-limit key, while CustomVibration passes its own;
 * both paths meet in _VibrationCheck. A request that gets past the switches and the limit reaches
 * _Vibration, which notes when that key may play again and then plays. The check and the play
 * share the _vibrations map.
 */
#include "GameUtils/Scripts/VibrationManager.h"

#include "Engine/Time.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "GameUtils/Scripts/VLManager.h"

namespace Velmora::GameUtils {

using Engine::HapticPreset;

void VibrationManager::Awake() {
    if (auto* root = VLMANAGER.Get()) root->vibrationManager = this;
}

void VibrationManager::Preset(HapticPreset preset, float delta, const std::string& key) {
    // The preset's name becomes part of the key, so a heavy and a light impact that both pass
    // "hit" are limited apart.
    _VibrationCheck(static_cast<int>(preset), delta,
                    std::string(Engine::HapticPresetName(preset)) + "-" + key);
}

void VibrationManager::SoftImpact(float delta, const std::string& key) {
    Preset(HapticPreset::SoftImpact, delta, key);
}
void VibrationManager::LightImpact(float delta, const std::string& key) {
    Preset(HapticPreset::LightImpact, delta, key);
}
void VibrationManager::MediumImpact(float delta, const std::string& key) {
    Preset(HapticPreset::MediumImpact, delta, key);
}
void VibrationManager::HeavyImpact(float delta, const std::string& key) {
    Preset(HapticPreset::HeavyImpact, delta, key);
}
void VibrationManager::RigidImpact(float delta, const std::string& key) {
    Preset(HapticPreset::RigidImpact, delta, key);
}
void VibrationManager::Failure(float delta, const std::string& key) {
    Preset(HapticPreset::Failure, delta, key);
}
void VibrationManager::Selection(float delta, const std::string& key) {
    Preset(HapticPreset::Selection, delta, key);
}
void VibrationManager::Success(float delta, const std::string& key) {
    Preset(HapticPreset::Success, delta, key);
}
void VibrationManager::Warning(float delta, const std::string& key) {
    Preset(HapticPreset::Warning, delta, key);
}

void VibrationManager::CustomVibration(float amplitude, float frequency, float duration, float delta,
                                       const std::string& key) {
    _VibrationCheck(CustomType, delta, key, amplitude, frequency, duration);
}

void VibrationManager::SmartImpact(float impact, float delta, const std::string& key) {
    // Both bounds are strict: 0.66f itself gives a medium impact and 0.33f a light one, as does
    // anything negative.
    if (impact > 0.66f)
        HeavyImpact(delta, key);
    else if (impact > 0.33f)
        MediumImpact(delta, key);
    else
        LightImpact(delta, key);
}

void VibrationManager::_VibrationCheck(int type, float delta, const std::string& key, float amplitude,
                                       float frequency, float duration) {
    VLManager* root = VLMANAGER.Get();
    if (!root->vlConfig->Vibration || !root->dataManager->GetVibration()) return;
    // A key not yet played passes. After a play at 10.0 with delta 0.5, a request at 10.2 is
    // dropped and one at 10.5 plays. A dropped request leaves the stored time alone, so steady
    // requests cannot block a key for good.
    if (auto it = _vibrations.find(key); it != _vibrations.end() && Engine::Time::time() < it->second) return;
    _Vibration(type, delta, key, amplitude, frequency, duration);
}

void VibrationManager::_Vibration(int type, float delta, const std::string& key, float amplitude,
                                  float frequency, float duration) {
    // The delta of the request being played sets the wait, not that of the next one.
    _vibrations[key] = Engine::Time::time() + delta;
    if (type == CustomType)
        Engine::Haptics::Current().PlayConstant(amplitude, frequency, duration);
    else
        Engine::Haptics::Current().PlayPreset(static_cast<HapticPreset>(type));
}

} // namespace Velmora::GameUtils
