// A dinosaur template replaced by the input: loaded, copied into a running world as a player unit
// and as an enemy, evolved when it can, and fought for a few frames.
#include "Engine/Node.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Store/SettingsStore.h"
#include "Engine/Time.h"
#include "Engine/World.h"
#include "Fuzz/FuzzSupport.h"
#include "GameUtils/Scripts/Abstracts/AResourcesManager.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Init();
    Fuzz::PutResource("Monsters/Monster1.json", {reinterpret_cast<const char*>(data), size});
    Engine::SettingsStore store;
    store.Open(":memory:");
    Engine::SettingsStore::SetCurrent(&store);
    Velmora::VLBehaviour::ResetRegistry();
    {
        Engine::ManualClock clock;
        Engine::World world(&clock);
        Engine::World::SetCurrent(&world);
        if (auto* kind = Velmora::AResourcesManager::Load<Velmora::Monster>("Monsters/Monster1")) {
            Engine::Node* mine = world.Instantiate(*kind->GetNode());
            Engine::Node* theirs = world.Instantiate(*kind->GetNode(), nullptr, glm::vec3(0, 0, 2));
            world.StepFrames(2, 1.0 / 60.0);
            auto* a = mine ? mine->GetComponent<Velmora::Monster>() : nullptr;
            auto* b = theirs ? theirs->GetComponent<Velmora::Monster>() : nullptr;
            if (b) b->isEnemy = true;
            if (a && a->evolution) a->Evoluate();
            world.StepFrames(10, 1.0 / 60.0);
        }
        world.Quit();
        Engine::World::SetCurrent(nullptr);
    }
    Velmora::VLBehaviour::ResetRegistry();
    Engine::SettingsStore::SetCurrent(nullptr);
    return 0;
}
