/*
 * Opens the audio device both ways and checks what the log says about it. Since a machine may or
 * may not have a sound card, the second test accepts either device but ties each to its own log
 * outcome.
 */
#include "Engine/Audio/AudioDeviceFactory.h"
#include "Tests/Engine/Audio/AudioTestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

TEST(AudioDeviceFactory, HeadlessGivesTheNullDeviceQuietly) {
    AudioTest::LogCapture log;
    const auto device = OpenAudioDevice(true);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->Name(), "Null");
    EXPECT_TRUE(log.Lines().empty());
}

TEST(AudioDeviceFactory, WithoutASoundCardFallsBackWithOneWarning) {
    AudioTest::LogCapture log;
    const auto device = OpenAudioDevice(false);
    ASSERT_TRUE(device);
    if (device->Name() == "Null") {
        ASSERT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_FALSE(log.Lines()[0].context.empty()); // says why
    } else {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(device->Name().rfind("OpenAL: ", 0), 0u) << device->Name();
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    }
    // Either way the device works for the code above.
    const VoiceId voice = device->CreateVoice();
    device->PlayOneShot(voice, AudioTest::Tone(440, 0.5));
    EXPECT_TRUE(device->IsPlaying(voice));
}

} // namespace
