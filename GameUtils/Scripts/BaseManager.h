#pragma once
#include "Engine/Component.h"
#include "Engine/Object.h"

namespace Velmora::GameUtils {

class VLManager;

// Base of every tool kit manager; the root is reached through VLMANAGER, which the root's
// creation step sets.
class BaseManager : public Engine::Component {
public:
    static Engine::Ref<VLManager> VLMANAGER;
    static VLManager* vlManager() { return VLMANAGER.Get(); }
    static void vlManager(VLManager* root);

    bool isQuitting = false;
    void OnApplicationQuit() override { isQuitting = true; }
    void OnDestroy() override {
        if (!isQuitting) OnDestroyNotQuitting();
    }
    virtual void OnDestroyNotQuitting() {}
};

} // namespace Velmora::GameUtils
