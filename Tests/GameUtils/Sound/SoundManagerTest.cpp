/*
 * Plays effects and music on a started root and checks the sources, the settings that reach the
 * audio device and the logged lines. An effect plays on a channel, a node with a source that is
 * found again by effect name plus key, while music has a single channel of its own. The
 * configuration, the player's switch and the volume decide together whether an effect sounds. The
 * audio device is shared beyond a single test, so it is reset before each one, and the test that
 * installs a mixer removes it again at its end.
 */
#include "GameUtils/Scripts/Sound/SoundManager.h"
#include "Engine/Audio/OpenALAudioDevice.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "GameUtils/Scripts/Sound/SoundOutput.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "Tests/GameUtils/ToolkitFixture.h"

#include <cmath>

namespace {

using Velmora::GameUtils::AudioRolloffMode;
using Velmora::GameUtils::AudioSource;
using Velmora::GameUtils::SoundManager;
using Velmora::GameUtils::SoundOutput;

class SoundManagerTest : public ToolkitTest::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        // Drops a device that an earlier test may have left installed.
        SoundOutput::Install(nullptr);
    }
    // Runs one frame after the start so that the root's before-first-frame steps are done before a
    // test plays anything.
    void Begin() {
        Start();
        harness->Frames(1);
    }
    SoundManager& Sound() { return *Root().soundManager; }
    // Reads what the device holds for the voice, not the source's own properties, so a test sees
    // whether a value really got through. The source must have a voice known to the device,
    // because the result is dereferenced unchecked.
    Engine::VoiceSettings Settings(AudioSource* source) {
        return *SoundOutput::Device().Settings(source->Voice());
    }
    // Finds only channels directly under the sound manager. A spatial channel hangs under the node
    // it follows and is not counted here.
    std::vector<Engine::Node*> Channels() {
        std::vector<Engine::Node*> out;
        Engine::Node* node = Sound().GetNode();
        for (size_t i = 0; i < node->ChildCount(); ++i)
            if (node->Child(i)->Name().starts_with("AudioSourceEffects-")) out.push_back(node->Child(i));
        return out;
    }
};

TEST_F(SoundManagerTest, EveryEffectTheGamePlaysIsPacked) {
    Begin();
    for (const char* name :
         {"Win", "Lose", "Pop", "SelectCard", "SelectPutMonster", "SelectPutMonsterLegend", "Battle",
          "Evolution", "Punch1", "Punch2", "Punch3", "SelectReward", "SelectChange", "PuffSmoke"}) {
        SCOPED_TRACE(name);
        auto clip = Sound().GetEffectAudioClip(name);
        // Stops the test before the null clip would be dereferenced below.
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->Clip()->Length(), 0.02f);
        EXPECT_LT(clip->Clip()->Length(), 3.0f);
    }
    EXPECT_TRUE(Sound().GetMusicAudioClip("Theme"));
}

TEST_F(SoundManagerTest, SameChannelRefusesPlaysWithinItsDelta) {
    Begin();
    AudioSource* first = Sound().PlayEffect("Pop");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsPlaying());
    // The second request comes 0.01 s after the first and is refused. Three more frames bring the
    // third to 0.04 s, which is past the default delta.
    harness->Frames(1, 0.01);
    EXPECT_EQ(Sound().PlayEffect("Pop"), nullptr);
    harness->Frames(3, 0.01);
    EXPECT_EQ(Sound().PlayEffect("Pop"), first) << "the channel is reused";
    EXPECT_EQ(Channels().size(), 1u);

    // Both plays fall in the same frame, so no time at all lies between them.
    EXPECT_NE(Sound().PlayEffect("Win", 1, "", 0), nullptr);
    EXPECT_NE(Sound().PlayEffect("Win", 1, "", 0), nullptr) << "delta 0 never refuses";
}

TEST_F(SoundManagerTest, ChannelKeyIsTheNameFollowedByTheKey) {
    Begin();
    // The two keys make separate channels, so the second play is not refused although it comes in
    // the same frame as the first.
    AudioSource* a = Sound().PlayEffect("Pop", 1, "17");
    AudioSource* b = Sound().PlayEffect("Pop", 1, "18");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    ASSERT_EQ(Channels().size(), 2u);
    // The node's name leaves out the key, so it cannot tell the two channels apart. Only the
    // joined form, "Pop" + "17" = "Pop17", finds the right one.
    for (Engine::Node* channel : Channels())
        EXPECT_EQ(channel->Name(), "AudioSourceEffects-Pop");
    EXPECT_EQ(Sound().GetEffectAudioSource("Pop17"), a);
    EXPECT_EQ(Sound().GetEffectAudioSource("Pop18"), b);

    Testing::LogCapture log;
    // No channel was made without a key, so the bare name finds nothing even though two channels
    // play that effect.
    EXPECT_EQ(Sound().GetEffectAudioSource("Pop"), nullptr);
    EXPECT_TRUE(log.Contains("[SOUNDMANAGER] EFFECT NOT FOUND Pop"));
}

TEST_F(SoundManagerTest, VolumeIsTheRequestTimesThePlayersEffectsVolumeWhenTheEffectStarts) {
    Begin();
    Sound().SetEffectsVolume(0.5f);
    AudioSource* source = Sound().PlayEffect("Win", 0.8f, 1.2f);
    ASSERT_NE(source, nullptr);
    // 0.8 requested times 0.5 set by the player gives 0.4. The pitch passes through unscaled.
    EXPECT_FLOAT_EQ(Settings(source).volume, 0.4f);
    EXPECT_FLOAT_EQ(Settings(source).pitch, 1.2f);
    Sound().SetEffectsVolume(1);
    EXPECT_FLOAT_EQ(Settings(source).volume, 0.4f) << "a sounding effect keeps its volume";
}

TEST_F(SoundManagerTest, ASettingWrittenToTheStoreCountsForTheNextEffectOfTheSameFrame) {
    Begin();
    // Separate keys and a delta of 0 rule out a refusal for being too soon, so only the volume can
    // decide the plays below.
    ASSERT_NE(Sound().PlayEffect("Win", 1, "a", 0), nullptr);
    // Written by a path other than the sound manager's own (a reset of the data, another tool).
    Velmora::ADataManager::SetFloat(Velmora::GameUtils::VLDataManager::SOUNDEFFECT_VOLUME, 0);
    // A volume remembered from the play just before, in the same frame, would wrongly let this one
    // sound.
    EXPECT_EQ(Sound().PlayEffect("Win", 1, "b", 0), nullptr);
    Velmora::ADataManager::SetFloat(Velmora::GameUtils::VLDataManager::SOUNDEFFECT_VOLUME, 0.5f);
    AudioSource* source = Sound().PlayEffect("Win", 1, "c", 0);
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(Settings(source).volume, 0.5f);
}

TEST_F(SoundManagerTest, EffectsSoundOnlyWhenEverySwitchAllows) {
    struct Case {
        bool config, player;
        float volume;
        bool plays;
    };
    // The first case has everything on, and each other case turns off exactly one of the three
    // conditions.
    const Case cases[] = {
        {true, true, 1, true}, {true, false, 1, false}, {true, true, 0, false}, {false, true, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "config " << c.config << ", player " << c.player << ", volume " << c.volume);
        config["SoundEffect"] = c.config;
        // The configuration is written only when a run starts, so each case needs a new one. The
        // data folder survives, which is why the player's switch and volume are set again every
        // time.
        Restart();
        Sound().EnableEffects(c.player);
        Sound().SetEffectsVolume(c.volume);
        Testing::LogCapture log;
        EXPECT_EQ(Sound().PlayEffect("Pop") != nullptr, c.plays);
        EXPECT_EQ(Sound().CanEffects(), c.plays);
        // An unknown name is logged only while effects are on, so the switches are checked before
        // the clip is looked up.
        EXPECT_EQ(Sound().PlayEffect("NoSuchEffect"), nullptr);
        EXPECT_EQ(log.Contains("[SOUNDMANAGER] EFFECT NOT FOUND NoSuchEffect"), c.plays)
            << "no log while off";
    }
    Restart();
    Sound().SetEffectsVolume(0);
    EXPECT_FALSE(Sound().AreEffectsEnabled()) << "volume 0 reads as off whatever the switch";
    Sound().SetEffectsVolume(1);
    Sound().ToggleEffects();
    EXPECT_FALSE(Sound().AreEffectsEnabled());
}

TEST_F(SoundManagerTest, SpatialChannelFollowsItsParentAndIsRemadeAfterTheParentGoes) {
    Begin();
    Engine::Node* tile = harness->world.CreateNode("Tile");
    tile->SetPosition({2, 0, 0});
    // Passing a node puts the channel under it and makes the sound fully spatial. The key still
    // joins the name, here as "Pop7".
    AudioSource* source = Sound().PlayEffect("Pop", 1, 1, tile, 10, false, "7");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetNode()->Parent(), tile);
    EXPECT_EQ(source->GetNode()->LocalPosition(), glm::vec3(0));
    EXPECT_EQ(source->spatialBlend(), 1.0f);
    EXPECT_EQ(source->maxDistance(), 10.0f);
    EXPECT_EQ(source->rolloffMode(), AudioRolloffMode::Custom);

    // The tile moves without a new play. One frame is enough to carry the new position to the
    // voice.
    tile->SetPosition({5, 0, 0});
    harness->Frames(1);
    EXPECT_EQ(Settings(source).position, glm::vec3(5, 0, 0));
    // The template's curve at half the maximum distance, from a listener at the origin.
    EXPECT_NEAR(Settings(source).volume, source->CustomRolloffGain(5), 1e-6);
    // Distance 5 of 10 is 0.5 on the curve, 0.2 into a piece 0.3 long that falls from 0.35 to
    // 0.12, so the gain is about 0.197.
    EXPECT_NEAR(source->CustomRolloffGain(5), 0.35f + (0.12f - 0.35f) * (0.2f / 0.3f), 1e-5);

    // The channel is a child of the tile and goes with it. The frame lets the destruction take
    // effect before the count is read.
    harness->world.Destroy(tile);
    harness->Frames(1);
    EXPECT_EQ(Sound().EffectChannelCount(), 0u) << "the channel's destruction removed its key";
    // The same key without a node gives a new, non-spatial channel under the sound manager.
    AudioSource* fresh = Sound().PlayEffect("Pop", 1, "7");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetNode()->Parent(), Sound().GetNode());
    EXPECT_EQ(fresh->spatialBlend(), 0.0f);
}

TEST_F(SoundManagerTest, ChannelWhoseSourceAloneWasDestroyedIsDroppedOnTheNextRequest) {
    Begin();
    AudioSource* source = Sound().PlayEffect("Pop", 1, "3");
    ASSERT_NE(source, nullptr);
    Engine::Ref<Engine::Node> oldNode = source->GetNode();
    // Only the source is destroyed and its node stays, so the channel is still counted after the
    // frame.
    harness->world.Destroy(source);
    harness->Frames(1);
    EXPECT_EQ(Sound().EffectChannelCount(), 1u);

    Sound().EnableEffects(false);
    // This request is refused and makes no channel of its own, yet it drops the dead one, taking
    // the count from 1 to 0.
    EXPECT_EQ(Sound().PlayEffect("Win"), nullptr);
    EXPECT_EQ(Sound().EffectChannelCount(), 0u) << "the clean-up runs even while effects are off";
    Sound().EnableEffects(true);
    AudioSource* fresh = Sound().PlayEffect("Pop", 1, "3");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->GetNode(), oldNode.Get());
}

TEST_F(SoundManagerTest, LoopingChannelsPauseResumeAndStop) {
    Begin();
    AudioSource* loop = Sound().PlayEffect("Pop", 1, 1, true, "L");
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->loop());
    harness->Frames(60);
    EXPECT_TRUE(loop->IsPlaying()) << "a loop outlasts its clip";
    // Pause, resume and stop take the joined key, "Pop" + "L", not the effect's name alone.
    Sound().PauseEffect("PopL");
    EXPECT_TRUE(loop->IsPaused());
    Sound().UnPauseEffect("PopL");
    EXPECT_TRUE(loop->IsPlaying());
    Sound().StopEffect("PopL");
    EXPECT_FALSE(loop->IsPlaying());

    Sound().PlayEffect("Win");
    Testing::LogCapture log;
    Sound().PauseEffect("Win");
    Sound().UnPauseEffect("Win");
    Sound().PauseEffect("Missing");
    Sound().UnPauseEffect("Missing");
    // Four calls on a non-looping and a missing channel write two lines in all, so some of the
    // refusals are silent.
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(log.Contains("[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING Win"));
    Sound().StopEffect("Missing");
    EXPECT_TRUE(log.Contains("[SOUNDMANAGER] EFFECT NOT FOUND Missing"));
}

TEST_F(SoundManagerTest, MusicChannelVolumeAndSwitches) {
    Begin();
    // The music channel does not exist until the first music is played.
    EXPECT_EQ(Sound().GetMusicAudiosource(), nullptr);
    Sound().PlayMusic("Theme");
    AudioSource* music = Sound().GetMusicAudiosource();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->GetNode()->Name(), "AudioSourceMusics");
    EXPECT_TRUE(music->loop());
    EXPECT_TRUE(music->IsPlaying());
    // The music's own level is 0.5, and the player's volume scales it: 0.5 gives 0.25 below, and
    // 0.8 gives 0.4.
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);

    Sound().SetMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(Sound().GetMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(music->volume(), 0.25f);
    // This goes straight to the data manager. The negative volume that follows keeps the stored
    // 0.8 and applies it to the playing source.
    Root().dataManager->SetSoundMusicVolume(0.8f);
    Sound().SetMusicVolume(-1);
    EXPECT_FLOAT_EQ(Sound().GetMusicVolume(), 0.8f) << "a negative volume stores nothing";
    EXPECT_FLOAT_EQ(music->volume(), 0.4f);

    Testing::LogCapture log;
    Sound().PlayMusic("NoSuchMusic", 1);
    EXPECT_TRUE(log.Contains("[SOUNDMANAGER] MUSIC NOT FOUND NoSuchMusic"));
    // A failed lookup leaves the current clip in place.
    EXPECT_EQ(music->clip(), Sound().GetMusicAudioClip("Theme"));

    // EnableMusic only changes the switch, while ToggleMusic also pauses or resumes the source.
    // The first toggle below turns the switch on again, and the second turns it off and pauses.
    Sound().EnableMusic(false);
    EXPECT_TRUE(music->IsPlaying()) << "the switch alone does not pause";
    Sound().ToggleMusic();
    EXPECT_TRUE(Sound().IsMusicEnabled());
    Sound().ToggleMusic();
    EXPECT_TRUE(music->IsPaused());
    Sound().UnPauseMusic();
    EXPECT_TRUE(music->IsPaused()) << "no resume while music is off";
    Sound().ToggleMusic();
    EXPECT_TRUE(music->IsPlaying());

    Sound().StopMusic();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(Sound().GetMusicAudiosource(), music) << "the channel stays";
}

TEST_F(SoundManagerTest, MusicIsNotStartedWhileItIsOff) {
    config["SoundMusic"] = false;
    Begin();
    Sound().PlayMusic("Theme");
    // The request ends before a channel is made, so there is no source at all rather than a silent
    // one.
    EXPECT_EQ(Sound().GetMusicAudiosource(), nullptr);
}

TEST_F(SoundManagerTest, EffectsReallySoundThroughTheMixerAndTheSwitchSilencesThem) {
    // A loopback device renders into memory, so the sound can be measured without audio hardware.
    auto loopback = Engine::OpenALAudioDevice::OpenLoopback(44100);
    if (!loopback) GTEST_SKIP() << "OpenAL has no loopback device here";
    // The plain pointer is taken before ownership moves to SoundOutput. It is valid only until
    // Install(nullptr) at the end.
    Engine::OpenALAudioDevice* mixer = loopback.get();
    SoundOutput::Install(std::move(loopback));
    Begin();
    // Renders the next 0.1 s, 4410 stereo frames at 44100 Hz, and returns its root mean square.
    // Each call moves the mixer forward.
    auto rms = [&] {
        std::vector<float> out(2 * 4410);
        mixer->Render(out);
        double sum = 0;
        for (float s : out)
            sum += static_cast<double>(s) * s;
        return std::sqrt(sum / static_cast<double>(out.size()));
    };
    ASSERT_NE(Sound().PlayEffect("SelectCard", 1, 1.1f, "", 0.03f), nullptr);
    EXPECT_GT(rms(), 0.01);

    Sound().EnableEffects(false);
    harness->Frames(1);
    // The new key "x" rules out a refusal for being too soon after the first play, so only the
    // switch can cause it.
    EXPECT_EQ(Sound().PlayEffect("SelectCard", 1, 1.1f, "x", 0.03f), nullptr);
    std::vector<float> rest(2 * 44100);
    mixer->Render(rest); // lets the first effect end
    EXPECT_LT(rms(), 1e-4);
    // The run ends first, so that its sources are gone before the device they play on is removed.
    Stop();
    SoundOutput::Install(nullptr);
}

} // namespace
