/*
 * Loads both clip tables in Awake; until then they are empty and lookups by name find nothing.
 */
#include "GameUtils/Scripts/Sound/SoundResourcesManager.h"

#include "GameUtils/Scripts/Abstracts/AResourcesManager.h"

namespace Velmora::GameUtils {

void SoundResourcesManager::Awake() {
    effects = AResourcesManager::LoadDictionary<AudioClipResource>(EffectsFolder);
    musics = AResourcesManager::LoadDictionary<AudioClipResource>(MusicsFolder);
}

} // namespace Velmora::GameUtils
