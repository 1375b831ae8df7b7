#include "Engine/Audio/Spatialization.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

TEST(Spatialization, DistanceGainFollowsTheRolloffCurve) {
    const struct {
        RolloffMode rolloff;
        float min, max, distance, gain;
    } cases[] = {
        {RolloffMode::Linear, 1, 10, 0, 1},
        {RolloffMode::Linear, 1, 10, 1, 1},
        {RolloffMode::Linear, 1, 10, 5.5f, 0.5f},
        {RolloffMode::Linear, 1, 10, 10, 0},
        {RolloffMode::Linear, 1, 10, 50, 0},
        {RolloffMode::Logarithmic, 1, 10, 0.5f, 1},
        {RolloffMode::Logarithmic, 1, 10, 4, 0.25f},
        {RolloffMode::Logarithmic, 1, 10, 50, 0.1f}, // held at its value at the max distance
        {RolloffMode::Linear, 5, 5, 4, 1},
        {RolloffMode::Linear, 5, 5, 6, 0}, // no fade band
        {RolloffMode::Linear, 8, 2, 6, 1}, // a max below the min acts as the min
    };
    for (const auto& c : cases)
        EXPECT_NEAR(DistanceGain(c.rolloff, c.min, c.max, c.distance), c.gain, 1e-5f)
            << static_cast<int>(c.rolloff) << " min " << c.min << " max " << c.max << " at " << c.distance;
}

TEST(Spatialization, VoiceGainBlendsBetweenFlatAndSpatial) {
    AudioListener listener;
    VoiceSettings voice;
    voice.volume = 0.8f;
    voice.rolloff = RolloffMode::Linear;
    voice.maxDistance = 10;
    voice.position = {0, 0, 20}; // beyond hearing when fully 3D

    const struct {
        float blend;
        bool mute;
        float gain;
    } cases[] = {{0, false, 0.8f}, {1, false, 0}, {0.5f, false, 0.4f}, {0, true, 0}, {1, true, 0}};
    for (const auto& c : cases) {
        voice.spatialBlend = c.blend;
        voice.mute = c.mute;
        EXPECT_NEAR(VoiceGain(voice, listener), c.gain, 1e-5f) << "blend " << c.blend << " mute " << c.mute;
    }
    // The distance is measured from the listener, wherever it stands.
    voice.spatialBlend = 1;
    voice.mute = false;
    listener.position = {0, 0, 19};
    EXPECT_NEAR(VoiceGain(voice, listener), 0.8f, 1e-5f);
}

TEST(Spatialization, DirectionIsInTheListenersFrame) {
    VoiceSettings voice;
    voice.spatialBlend = 1;
    AudioListener listener; // facing -z, up +y: right is +x
    const struct {
        glm::vec3 listenerForward, position, expected;
    } cases[] = {
        {{0, 0, -1}, {5, 0, 0}, {1, 0, 0}},   // right
        {{0, 0, -1}, {0, 0, -3}, {0, 0, -1}}, // ahead
        {{0, 0, -1}, {0, 2, 0}, {0, 1, 0}},   // above
        {{1, 0, 0}, {5, 0, 0}, {0, 0, -1}},   // turned to face +x: the source is now ahead
        {{1, 0, 0}, {0, 0, 5}, {1, 0, 0}},    // ...and +z is on its right
        {{0, 0, 0}, {5, 0, 0}, {1, 0, 0}},    // no facing at all: the default one
    };
    for (const auto& c : cases) {
        listener.forward = c.listenerForward;
        voice.position = c.position;
        const glm::vec3 d = ListenerSpaceDirection(voice, listener);
        EXPECT_NEAR(glm::distance(d, c.expected), 0, 1e-5f)
            << "got " << d.x << "," << d.y << "," << d.z << " for source " << c.position.x << ","
            << c.position.y << "," << c.position.z;
    }
}

TEST(Spatialization, FlatOrCoincidentVoicesAreCentred) {
    VoiceSettings voice;
    AudioListener listener;
    voice.position = {5, 0, 0};
    voice.spatialBlend = 0;
    EXPECT_EQ(ListenerSpaceDirection(voice, listener), glm::vec3(0));
    voice.spatialBlend = 1;
    voice.position = listener.position;
    EXPECT_EQ(ListenerSpaceDirection(voice, listener), glm::vec3(0));
    // Half 3D: still on the right, but drawn towards the centre.
    voice.position = {5, 0, 0};
    voice.spatialBlend = 0.5f;
    const glm::vec3 d = ListenerSpaceDirection(voice, listener);
    EXPECT_GT(d.x, 0.5f);
    EXPECT_LT(d.x, 0.99f);
    EXPECT_NEAR(glm::length(d), 1, 1e-5f);
}

} // namespace
