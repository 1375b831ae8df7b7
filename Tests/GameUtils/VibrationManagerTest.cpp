/*
 * Checks which vibration requests reach the device. The fixture installs a recorder as the current
 * haptics, and the tests compare the names of what it played. A request passes only while the
 * config and player switches are both on and its key wasn't played within the delta. The last two
 * tests need no toolkit: they check the logging device and the clamping of pulse values directly.
 */
#include "GameUtils/Scripts/VibrationManager.h"
#include "Engine/Device/Haptics.h"
#include "Engine/Device/HapticsLogger.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "Tests/GameUtils/ToolkitFixture.h"

namespace {

using Velmora::GameUtils::VibrationManager;

// Haptics that record what reaches the device.
class RecordingHaptics : public Engine::Haptics {
public:
    std::string Name() const override { return "Recording"; }
    void PlayPreset(Engine::HapticPreset preset) override {
        played.push_back(Engine::HapticPresetName(preset));
    }
    void PlayConstant(float amplitude, float frequency, float duration) override {
        played.push_back("Constant");
        constant = {amplitude, frequency, duration};
    }
    // Presets and constant vibrations share one list, so a test can check the order across both.
    std::vector<std::string> played;
    // Holds the values of the latest constant vibration only, since each call overwrites them.
    Engine::HapticPulse constant;
};

class VibrationManagerTest : public ToolkitTest::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        Engine::Haptics::SetCurrent(&haptics);
    }
    void TearDown() override {
        // The recorder is a member of the fixture, so it must be taken out here or the current
        // haptics would point at a destroyed object.
        Engine::Haptics::SetCurrent(nullptr);
        ToolkitFixture::TearDown();
    }
    // Kept out of SetUp() so that a test can change the config first and start through Restart()
    // instead.
    void Begin() {
        Start();
        harness->Frames(1);
    }
    VibrationManager& Vibration() { return *Root().vibrationManager; }
    using Played = std::vector<std::string>;

    RecordingHaptics haptics;
};

TEST_F(VibrationManagerTest, SameKeyIsRefusedWithinItsDelta) {
    Begin();
    Vibration().LightImpact();
    // After 0.01 s the repeat is refused. Three more frames bring the gap to 0.04 s, and then it
    // passes.
    harness->Frames(1, 0.01);
    Vibration().LightImpact();
    EXPECT_EQ(haptics.played, Played{"LightImpact"});
    harness->Frames(3, 0.01);
    Vibration().LightImpact();
    EXPECT_EQ(haptics.played, (Played{"LightImpact", "LightImpact"}));
}

TEST_F(VibrationManagerTest, KindsAndKeysHaveSeparateLimits) {
    Begin();
    Vibration().LightImpact();
    Vibration().MediumImpact();
    Vibration().LightImpact(0.03f, "tile");
    Vibration().CustomVibration(0.5f, 0.2f, 0.1f);
    Vibration().Selection();
    EXPECT_EQ(haptics.played,
              (Played{"LightImpact", "MediumImpact", "LightImpact", "Constant", "Selection"}));
    // For impacts the key is the kind, a hyphen and the optional name, so the two light impacts
    // above have separate limits.
    for (const char* key : {"LightImpact-", "MediumImpact-", "LightImpact-tile", "", "Selection-"})
        EXPECT_EQ(Vibration().vibrations().count(key), 1u) << key;
    EXPECT_FLOAT_EQ(haptics.constant.strength, 0.5f);
    EXPECT_FLOAT_EQ(haptics.constant.sharpness, 0.2f);
    EXPECT_FLOAT_EQ(haptics.constant.duration, 0.1f);
}

TEST_F(VibrationManagerTest, EveryPresetPlaysItsOwnKind) {
    Begin();
    // No two of these calls share a key, so all six play within the same frame.
    Vibration().SoftImpact();
    Vibration().HeavyImpact();
    Vibration().RigidImpact();
    Vibration().Failure();
    Vibration().Success();
    Vibration().Warning();
    EXPECT_EQ(haptics.played,
              (Played{"SoftImpact", "HeavyImpact", "RigidImpact", "Failure", "Success", "Warning"}));
}

TEST_F(VibrationManagerTest, SmartImpactPicksTheImpactByStrictThresholds) {
    Begin();
    // The rows sit close to both limits: 0.67 is heavy but 0.66 is medium, and 0.34 is medium but
    // 0.33 is light. Values below 0 also fall to light.
    const std::pair<float, const char*> cases[] = {
        {0.9f, "HeavyImpact"},  {0.67f, "HeavyImpact"}, {0.66f, "MediumImpact"}, {0.34f, "MediumImpact"},
        {0.33f, "LightImpact"}, {0.0f, "LightImpact"},  {-2.0f, "LightImpact"}};
    int n = 0;
    for (const auto& [impact, kind] : cases) {
        SCOPED_TRACE(impact);
        // Several rows pick the same kind within one frame, so each needs its own key or the delta
        // would refuse it.
        const std::string key = std::to_string(n++);
        Vibration().SmartImpact(impact, 0.03f, key);
        EXPECT_EQ(haptics.played.back(), kind);
        EXPECT_EQ(Vibration().vibrations().count(std::string(kind) + "-" + key), 1u);
    }
}

TEST_F(VibrationManagerTest, SmartImpactSharesTheLimitOfTheImpactItPlays) {
    Begin();
    Vibration().MediumImpact();
    // 0.5 picks the medium impact under the same key as the call before, so it is refused.
    Vibration().SmartImpact(0.5f);
    EXPECT_EQ(haptics.played, Played{"MediumImpact"});
}

TEST_F(VibrationManagerTest, ZeroDeltaIsLimitedByNothingButTheSwitches) {
    Begin();
    Vibration().LightImpact(0);
    // With a delta of 0 even a repeat in the same frame passes.
    Vibration().LightImpact(0);
    EXPECT_EQ(haptics.played.size(), 2u);
}

TEST_F(VibrationManagerTest, EitherSwitchOffSilencesEverything) {
    for (bool configOn : {true, false}) {
        for (bool playerOn : {true, false}) {
            // The case with both switches on would play, so only the other three are checked.
            if (configOn && playerOn) continue;
            SCOPED_TRACE(testing::Message() << "config " << configOn << ", player " << playerOn);
            // The config switch has to be set before the restart that uses it, while the player's
            // switch is set on the data manager of the new root.
            config["Vibration"] = configOn;
            Restart();
            Root().dataManager->SetVibration(playerOn);
            // The recorder outlives the restarts, so its list is emptied before the requests under
            // test.
            haptics.played.clear();
            Vibration().LightImpact();
            Vibration().CustomVibration(1, 1, 1);
            EXPECT_TRUE(haptics.played.empty());
            // A silenced request leaves no key behind, so it doesn't count towards the limit.
            EXPECT_TRUE(Vibration().vibrations().empty());
        }
    }
}

TEST(HapticsStandIn, LogsTheKindOfEachRequestAtDebugLevel) {
    Testing::LogCapture log;
    Engine::HapticsLogger standIn;
    standIn.PlayPreset(Engine::HapticPreset::LightImpact);
    standIn.PlayConstant(0.5f, 0.25f, 0.2f);
    // Asserted rather than expected, because the lines below index into the list.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].message, "[Haptics] LightImpact");
    EXPECT_EQ(log.lines[1].message, "[Haptics] Constant amplitude 0.50 frequency 0.25 duration 0.200 s");
    // One line per call would flood a normal run's output; only --verbose shows them.
    EXPECT_EQ(log.Count(Engine::LogLevel::Debug), 2);
}

TEST(HapticsStandIn, ConstantVibrationValuesAreClamped) {
    // Strength 2 is cut to 1, while the negative sharpness and duration are raised to 0.
    const Engine::HapticPulse pulse = Engine::ConstantPulse(2.0f, -1.0f, -0.5f);
    EXPECT_EQ(pulse.strength, 1.0f);
    EXPECT_EQ(pulse.sharpness, 0.0f);
    EXPECT_EQ(pulse.duration, 0.0f);
}

} // namespace
