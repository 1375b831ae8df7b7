#pragma once
#include "GameUtils/Scripts/BaseManager.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Velmora::GameUtils {

// Puts the player, once per installation, into one A/B sample: "control" or a configured name,
// each in full form, the configuration's ABVersion + "-" + the trimmed short name ("3-fast").
// The stored sample "" means no test runs.
class ABTestingManager : public BaseManager {
    ENGINE_COMPONENT(ABTestingManager)
public:
    void Awake() override;
    // Logs "[AB Testing] : " + the sample when the configuration's ABDebugLog is on.
    void Start() override;

    // The sample for this run; in test builds a configured ABForcedSample replaces the stored
    // one (without changing it).
    std::string GetPlayerSample();
    bool IsPlayerSample(const std::string& name);
    bool IsPlayerSampleContains(const std::string& name);
    std::string ConvertSample(const std::string& sample, bool allVersion = false) const;
    std::vector<std::string> GetABSamples() const;
    float GetABPercent() const;
    // Draws and stores a sample when none is stored (even "" counts as stored).
    void GenerateSample();
    // The first samples[i] with r < (1 / N) * (i + 1) in single precision, or "" when none.
    static std::string DrawSample(const std::vector<std::string>& samples, float r);

    std::string GetSample() const;
    // A null sample removes the stored one.
    void SetSample(const std::optional<std::string>& sample);
    bool IsSample() const;

private:
    std::map<std::string, bool> _results;
    std::optional<std::string> _sample;
};

} // namespace Velmora::GameUtils
