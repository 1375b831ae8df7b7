#pragma once
#include "Engine/Component.h"
#include "Engine/Object.h"

namespace Velmora::GameUtils {

class VLManager;

// Base of every tool kit manager; the root is reached through VLMANAGER.
class BaseManager : public Engine::Component {
public:
    static Engine::Ref<VLManager> VLMANAGER;
    VLManager* vlManager() const { return VLMANAGER.Get(); }

    bool isQuitting = false;
    void OnApplicationQuit() override { isQuitting = true; }
    void OnDestroy() override {
        if (!isQuitting) OnDestroyNotQuitting();
    }
    virtual void OnDestroyNotQuitting() {}
};

} // namespace Velmora::GameUtils
