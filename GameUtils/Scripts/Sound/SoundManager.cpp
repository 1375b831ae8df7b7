/*
 * Turns requests by clip name into plays on AudioSource nodes. The PlayEffect overloads meet in
 * the one taking a SoundEffectSetup, which checks the switches, finds the clip in _rc and reuses
 * or makes a channel in _effects. Music uses a single source, made by the first PlayMusic that is
 * let through. Player switches and volumes live in the data manager, while the config can veto
 * effects and music as a whole. VLMANAGER with its data manager and config must be set, and Awake
 * must have filled _rc, before anything is played.
 */
#include "GameUtils/Scripts/Sound/SoundManager.h"

#include "Engine/FieldIO.h"
#include "Engine/Log.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/Time.h"
#include "Engine/World.h"
#include "GameUtils/Scripts/VLDataManager.h"
#include "GameUtils/Scripts/VLManager.h"

namespace Velmora::GameUtils {

namespace {
VLDataManager& Data() {
    return *BaseManager::VLMANAGER->dataManager;
}
const VLConfig& Config() {
    return *BaseManager::VLMANAGER->vlConfig;
}
} // namespace

void SoundManager::Fields(Engine::FieldIO& io) {
    io("pfSoundElement", pfSoundElement);
}

void SoundManager::Awake() {
    if (auto* root = VLMANAGER.Get()) root->soundManager = this;
    _rc = AddChildComponent<SoundResourcesManager>();
}

AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, float pitch,
                                      Engine::Node* spacialParent, float spacialMaxDistance, bool loop,
                                      const std::string& key, float delta) {
    SoundEffectSetup setup;
    setup.volume = volume;
    setup.pitch = pitch;
    setup.spacialParent = spacialParent;
    setup.spacialMaxDistance = spacialMaxDistance;
    setup.loop = loop;
    setup.key = key;
    setup.delta = delta;
    return PlayEffect(soundName, setup);
}

AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, const std::string& key,
                                      float delta) {
    // Without a 3D parent the distance of 10 has no effect, since it is applied only together with
    // a parent.
    return PlayEffect(soundName, volume, 1, nullptr, 10, false, key, delta);
}

AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, float pitch,
                                      const std::string& key, float delta) {
    return PlayEffect(soundName, volume, pitch, nullptr, 10, false, key, delta);
}

AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, float pitch,
                                      const char* key, float delta) {
    // A null key becomes the empty key, because a std::string must not be built from a null
    // pointer.
    return PlayEffect(soundName, volume, pitch, nullptr, 10, false, key ? key : "", delta);
}

AudioSource* SoundManager::PlayEffect(const std::string& soundName, float volume, float pitch, bool loop,
                                      const std::string& key, float delta) {
    return PlayEffect(soundName, volume, pitch, nullptr, 10, loop, key, delta);
}

AudioSource* SoundManager::PlayEffect(const std::string& soundName, const SoundEffectSetup& setup) {
    // Channels whose source is gone (destroyed with a 3D parent) are dropped on every request.
    std::erase_if(_effects, [](const auto& entry) { return !entry.second || !entry.second->audioSource; });
    // The config switch comes first and overrides whatever the player has stored.
    if (!Config().SoundEffect) return nullptr;
    // Read from the store on every request: any write, by whatever path, counts at once.
    const float volume = GetEffectsVolume();
    if (!AreEffectsEnabled() || volume <= 0) return nullptr;
    auto clip = _rc->effects.find(soundName);
    if (clip == _rc->effects.end()) {
        Engine::Log::Error("[SOUNDMANAGER] EFFECT NOT FOUND " + soundName);
        return nullptr;
    }
    // The effect "hit" with key "left" plays on channel "hitleft", which is also the name
    // PauseEffect and StopEffect expect.
    const std::string channelKey = soundName + setup.key;
    const float now = Engine::Time::time();
    auto channel = _effects.find(channelKey);
    // After a play at time 10 with delta 0.03, a request at 10.02 is refused and one at 10.05
    // passes. A refusal leaves the stored time alone, so steady requests cannot block the channel
    // for good. The purge above ensures that the entry found here is live and has a source.
    if (channel != _effects.end() && now < channel->second->time) return nullptr;

    SoundElement* element =
        channel != _effects.end() ? channel->second.Get() : MakeChannel(soundName, channelKey);
    if (!element) return nullptr;
    element->time = now + setup.delta;
    AudioSource* source = element->audioSource.Get();
    // A requested 0.5 with a stored volume of 0.8 plays at 0.4.
    source->SetVolume(setup.volume * volume);
    source->SetPitch(setup.pitch);
    // The zero local position puts the sound on the parent. From then on the channel is destroyed
    // with that parent, which is why dead entries are purged above.
    if (setup.spacialParent) {
        source->GetNode()->SetParent(setup.spacialParent, false);
        source->GetNode()->SetLocalPosition(glm::vec3(0));
        source->SetMaxDistance(setup.spacialMaxDistance);
        source->SetSpatialBlend(1);
        source->SetRolloffMode(AudioRolloffMode::Custom);
    }
    // A loop sits on the source as its clip with the loop flag set, and PauseEffect and
    // UnPauseEffect accept a channel only by that flag.
    if (setup.loop) {
        source->SetClip(clip->second);
        source->SetLoop(true);
        source->Play();
    } else {
        source->PlayOneShot(clip->second);
    }
    return source;
}

SoundElement* SoundManager::MakeChannel(const std::string& soundName, const std::string& channelKey) {
    if (!pfSoundElement) {
        Engine::Log::Error("[SOUNDMANAGER] no effect channel template (pfSoundElement)");
        return nullptr;
    }
    SoundElement* element = GetWorld()->Instantiate(*pfSoundElement, GetNode());
    if (!element || !element->audioSource) {
        Engine::Log::Error("[SOUNDMANAGER] the effect channel template has no audio source");
        return nullptr;
    }
    element->GetNode()->SetName("AudioSourceEffects-" + soundName);
    // The template is kept inactive, so the copy has to be switched on before it can play.
    element->GetNode()->SetActive(true);
    // The callback holds Refs, not plain pointers, so it can tell when the manager went first.
    Engine::Ref<SoundManager> self(this);
    Engine::Ref<SoundElement> channel(element);
    element->onDestroyAction.push_back([self, channel, channelKey] {
        if (!self) return;
        // Only this channel's own entry: a newer channel of the same key stays.
        auto it = self->_effects.find(channelKey);
        if (it != self->_effects.end() && it->second.Raw() == channel.Raw()) self->_effects.erase(it);
    });
    _effects[channelKey] = element;
    return element;
}

// Takes the channel key. An unknown channel is ignored silently, but a known one that is not
// looping is logged and left playing.
void SoundManager::PauseEffect(const std::string& name) {
    auto it = _effects.find(name);
    if (it == _effects.end()) return;
    AudioSource* source = it->second ? it->second->audioSource.Get() : nullptr;
    if (source && source->loop())
        source->Pause();
    else
        Engine::Log::Error("[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING " + name);
}

void SoundManager::UnPauseEffect(const std::string& name) {
    auto it = _effects.find(name);
    if (it == _effects.end()) return;
    AudioSource* source = it->second ? it->second->audioSource.Get() : nullptr;
    if (source && source->loop())
        source->UnPause();
    else
        Engine::Log::Error("[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING " + name);
}

// Works on looping and one-shot channels alike; an unknown name is logged by GetEffectAudioSource.
void SoundManager::StopEffect(const std::string& name) {
    if (AudioSource* source = GetEffectAudioSource(name)) source->Stop();
}

AudioSource* SoundManager::GetEffectAudioSource(const std::string& name) {
    auto it = _effects.find(name);
    if (it == _effects.end()) {
        Engine::Log::Error("[SOUNDMANAGER] EFFECT NOT FOUND " + name);
        return nullptr;
    }
    return it->second ? it->second->audioSource.Get() : nullptr;
}

std::shared_ptr<AudioClipResource> SoundManager::GetEffectAudioClip(const std::string& soundName) const {
    auto it = _rc->effects.find(soundName);
    return it == _rc->effects.end() ? nullptr : it->second;
}

std::shared_ptr<AudioClipResource> SoundManager::GetMusicAudioClip(const std::string& soundName) const {
    auto it = _rc->musics.find(soundName);
    return it == _rc->musics.end() ? nullptr : it->second;
}

// Repeats the conditions PlayEffect tests before it looks for a clip, so a change to one belongs
// in the other.
bool SoundManager::CanEffects() const {
    return Config().SoundEffect && AreEffectsEnabled() && GetEffectsVolume() > 0;
}
bool SoundManager::AreEffectsEnabled() const {
    return Data().GetSoundEffect();
}
float SoundManager::GetEffectsVolume() const {
    return Data().GetSoundEffectVolume();
}
// Only stores the value: each play multiplies it in when it starts, so effects already sounding
// keep their level.
void SoundManager::SetEffectsVolume(float volume) {
    Data().SetSoundEffectVolume(volume);
}
void SoundManager::EnableEffects(bool enable) {
    Data().SetSoundEffect(enable);
}
void SoundManager::ToggleEffects() {
    EnableEffects(!AreEffectsEnabled());
}

// A request made while music is off is dropped, not remembered, so switching music on later does
// not start this track.
void SoundManager::PlayMusic(const std::string& musicName, float volume) {
    if (!CanMusic()) return;
    if (!_audioSourceMusics) {
        Engine::Node* node = GetNode()->CreateChild("AudioSourceMusics");
        AudioSource* source = node->AddComponent<AudioSource>();
        source->SetLoop(true);
        _audioSourceMusics = source;
    }
    _targetMusicVolume = volume;
    auto clip = _rc->musics.find(musicName);
    if (clip == _rc->musics.end()) {
        Engine::Log::Error("[SOUNDMANAGER] MUSIC NOT FOUND " + musicName);
        return;
    }
    _audioSourceMusics->SetClip(clip->second);
    // A negative value leaves the stored volume alone and only reapplies the product, here with
    // the new target.
    SetMusicVolume(-1);
    _audioSourceMusics->Play();
}

void SoundManager::PauseMusic() {
    if (_audioSourceMusics) _audioSourceMusics->Pause();
}

void SoundManager::UnPauseMusic() {
    if (_audioSourceMusics && CanMusic()) _audioSourceMusics->UnPause();
}

// Drops the clip but keeps the source, which the next PlayMusic reuses.
void SoundManager::StopMusic() {
    if (_audioSourceMusics) _audioSourceMusics->SetClip(nullptr);
}

bool SoundManager::CanMusic() const {
    return Config().SoundMusic && IsMusicEnabled() && GetMusicVolume() > 0;
}
bool SoundManager::IsMusicEnabled() const {
    return Data().GetSoundMusic();
}
float SoundManager::GetMusicVolume() const {
    return Data().GetSoundMusicVolume();
}

// Zero is stored too, and CanMusic then refuses music until the volume is raised.
void SoundManager::SetMusicVolume(float volume) {
    if (volume >= 0) Data().SetSoundMusicVolume(volume);
    if (_audioSourceMusics) _audioSourceMusics->SetVolume(_targetMusicVolume * GetMusicVolume());
}

// Changes only the stored switch. The running track follows once CheckStartStopMusic is called, as
// ToggleMusic does.
void SoundManager::EnableMusic(bool enable) {
    Data().SetSoundMusic(enable);
}

void SoundManager::ToggleMusic() {
    Data().SetSoundMusic(!IsMusicEnabled());
    CheckStartStopMusic();
}

void SoundManager::CheckStartStopMusic() {
    if (!_audioSourceMusics) return;
    if (IsMusicEnabled())
        _audioSourceMusics->UnPause();
    else
        _audioSourceMusics->Pause();
}

} // namespace Velmora::GameUtils
