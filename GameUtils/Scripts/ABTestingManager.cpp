/*
 * Settles which A/B sample the player belongs to and answers questions about it. The first
 * GetPlayerSample call draws a sample if the data manager holds none, reads it back and keeps it
 * in _sample; IsPlayerSample also keeps its answer for each name in _results. SetSample touches
 * neither, so a change made after the first question shows in GetSample but not in
 * GetPlayerSample. Config and Data dereference VLMANAGER and its members, so these must be set
 * before the queries run.
 */
#include "GameUtils/Scripts/ABTestingManager.h"

#include "Engine/Log.h"
#include "Engine/Random.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "GameUtils/Scripts/VLManager.h"

namespace Velmora::GameUtils {

namespace {
std::string Trim(const std::string& text) {
    const char* space = " \t\n\r\f\v";
    // Blank text must leave here, as substr would throw with first at npos. For " fast ", first is
    // 1 and the last match is 4, giving 4 characters.
    size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

const VLConfig& Config() {
    return *BaseManager::VLMANAGER->vlConfig;
}
VLDataManager& Data() {
    return *BaseManager::VLMANAGER->dataManager;
}
} // namespace

void ABTestingManager::Awake() {
    if (auto* root = VLMANAGER.Get()) root->abTestingManager = this;
}

void ABTestingManager::Start() {
    if (Config().ABDebugLog) Engine::Log::Info("[AB Testing] : " + GetPlayerSample());
}

std::string ABTestingManager::GetPlayerSample() {
    if (_sample) return *_sample;
    GenerateSample();
    _sample = GetSample();
    if (VLManager::IsTestBuild() && !Config().ABForcedSample.empty())
        _sample = ConvertSample(Config().ABForcedSample);
    return *_sample;
}

bool ABTestingManager::IsPlayerSample(const std::string& name) {
    if (auto it = _results.find(name); it != _results.end()) return it->second;
    // name is the short form: with ABVersion 3, "fast" is compared as "3-fast", while "3-fast"
    // would become "3-3-fast" and fail.
    bool answer = GetPlayerSample() == ConvertSample(name, false);
    _results[name] = answer;
    return answer;
}

bool ABTestingManager::IsPlayerSampleContains(const std::string& name) {
    const std::string sample = GetPlayerSample();
    // A sample stored under another ABVersion fails here, as does "": with version 3, "2-fast"
    // does not count as containing "fast".
    if (!sample.starts_with(std::to_string(Config().ABVersion) + "-")) return false;
    return sample.find(name) != std::string::npos;
}

std::string ABTestingManager::ConvertSample(const std::string& sample, bool allVersion) const {
    if (allVersion) return Trim(sample);
    return std::to_string(Config().ABVersion) + "-" + Trim(sample);
}

std::vector<std::string> ABTestingManager::GetABSamples() const {
    std::vector<std::string> samples;
    if (Config().ABSamples.empty()) return samples;
    samples.push_back(ConvertSample("control"));
    for (const auto& name : Config().ABSamples)
        samples.push_back(ConvertSample(name));
    return samples;
}

float ABTestingManager::GetABPercent() const {
    return 1.0f / static_cast<float>(GetABSamples().size());
}

std::string ABTestingManager::DrawSample(const std::vector<std::string>& samples, float r) {
    if (samples.empty()) return "";
    const float share = 1.0f / static_cast<float>(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // With 3 samples and r = 0.5 the bounds are about 0.333 and then 0.667, so samples[1] is
        // drawn.
        const float bound = share * static_cast<float>(i + 1);
        if (r < bound) return samples[i];
    }
    return "";
}

void ABTestingManager::GenerateSample() {
    // Since a stored "" counts too, a player who started without a test keeps it when samples are
    // configured later.
    if (IsSample()) return;
    SetSample(DrawSample(GetABSamples(), Engine::Random::Value()));
}

std::string ABTestingManager::GetSample() const {
    return Data().GetPlayerSample();
}

void ABTestingManager::SetSample(const std::optional<std::string>& sample) {
    if (sample)
        Data().SetPlayerSample(*sample);
    else if (IsSample())
        Data().DeletePlayerSample();
}

bool ABTestingManager::IsSample() const {
    return Data().HasPlayerSample();
}

} // namespace Velmora::GameUtils
