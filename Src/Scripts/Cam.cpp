#include "Src/Scripts/Cam.h"

#include "Engine/Camera/Camera.h"
#include "Engine/FieldIO.h"
#include "Engine/Node.h"
#include "Engine/Tween/Tweens.h"

namespace Velmora {

void Cam::Fields(Engine::FieldIO& io) {
    io("vlCamera", vlCamera);
}

void Cam::Awake() {
    VLBehaviour::Awake();
    if (vlCamera) _basePos = vlCamera->GetNode()->LocalPosition();
}

void Cam::CamShake(float duration, float strength) {
    if (!vlCamera) return;
    Engine::Node* camera = vlCamera->GetNode();
    // Completing the running shake runs its completion, which puts the camera back.
    _shake.Kill(true);
    if (duration <= 0) return;
    Engine::Ref<Cam> self(this);
    _shake =
        Engine::Tweens::ShakePosition(camera, duration, glm::vec3(strength, strength, 0), 10, 90.0f, true)
            .OnComplete([self] {
                if (self && self->vlCamera) self->vlCamera->GetNode()->SetLocalPosition(self->_basePos);
            });
}

} // namespace Velmora
