#pragma once
#include "Engine/Tween/Tween.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <glm/glm.hpp>

namespace Engine {
class Camera;
}

namespace Velmora {

// Owns the game's camera and shakes it for feedback; every shake ends at the camera's
// starting position.
class Cam : public VLBehaviour {
    ENGINE_COMPONENT(Cam)
public:
    Engine::Ref<Engine::Camera> vlCamera;
    glm::vec3 _basePos{0.0f};

    void Fields(Engine::FieldIO& io) override;
    // Registration, then remembers the camera's parent-relative position.
    void Awake() override;

    void CamShake(float duration, float strength);
    void CamShakeNano() { CamShake(0.1f, 0.025f); }
    void CamShakeMicro() { CamShake(0.15f, 0.05f); }
    void CamShakeMini() { CamShake(0.2f, 0.15f); }
    void CamShakeLight() { CamShake(0.2f, 0.2f); }
    void CamShakeHeavy() { CamShake(0.5f, 0.5f); }

private:
    Engine::Tween _shake;
};

} // namespace Velmora
