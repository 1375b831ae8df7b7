#pragma once
#include "Engine/Tween/Tween.h"
#include "Src/Scripts/BoardView.h"
#include "Src/Scripts/Utils/VlBehaviour.h"

#include <glm/glm.hpp>

namespace Engine {
class Camera;
class RectTransform;
} // namespace Engine

namespace Velmora {

class Map;

// Owns the game's camera and shakes it for feedback; every shake ends at the camera's
// starting position. With fitBoard set it also chooses, for each board and screen, how the
// camera looks at the level (BoardView): the level fills frame and every free tile stays in
// sight; a fit moves the position shakes return to. On a wide screen the board is seen from its
// side until the fight (Turned).
class Cam : public VLBehaviour {
    ENGINE_COMPONENT(Cam)
public:
    Engine::Ref<Engine::Camera> vlCamera;
    glm::vec3 _basePos{0.0f};
    bool fitBoard = false;
    // The part of the screen the level is shown in, between the screens' top and bottom bars:
    // frame on the home screen, playFrame (when set) while the level is played and after.
    Engine::Ref<Engine::RectTransform> frame, playFrame;
    float minPitch = 60.0f, maxPitch = 80.0f, minVisible = 0.6f;

    void Fields(Engine::FieldIO& io) override;
    // Registration, then remembers the camera's parent-relative position.
    void Awake() override;
    // A new screen size (a turned phone, a resized window) or the start of play fits the current
    // board again.
    void LateUpdate() override;

    void CamShake(float duration, float strength);
    void CamShakeNano() { CamShake(0.1f, 0.025f); }
    void CamShakeMicro() { CamShake(0.15f, 0.05f); }
    void CamShakeMini() { CamShake(0.2f, 0.15f); }
    void CamShakeLight() { CamShake(0.2f, 0.2f); }
    void CamShakeHeavy() { CamShake(0.5f, 0.5f); }

    // Places the camera for board (when fitBoard is set) and returns the placement; glide moves
    // it there over GlideSeconds.
    BoardView::Placement FitBoard(const Map& board, bool glide = false);
    static constexpr float GlideSeconds = 0.8f;
    // The last fit saw the board from its side (a wide frame), turned by TurnedYaw degrees.
    bool Turned() const { return _turned; }
    static constexpr float TurnedYaw = -90.0f;
    // A picture lies near a tile's long edge, so from the side a higher neighbour hides its
    // centre, where a thumb aims, at angles the front view takes: the side view looks down more
    // steeply, until nearly all of every picture shows.
    static constexpr float TurnedMaxPitch = 88.0f, TurnedMinVisible = 0.9f;
    // The side view runs the board's length across a wide screen, where a wide angle would
    // shrink the far places and let high stacks hide their neighbours near the edges: it looks
    // from farther away through a narrower lens.
    static constexpr float TurnedFieldOfView = 14.0f;
    // A side view's frame at least this many times as wide as tall shows the enemies while
    // tiles are played.
    static constexpr float SideViewEnemiesAspect = 1.5f;

private:
    Engine::Tween _shake, _glide;
    bool _fittedTilePhase = false;
    bool _turned = false;
    float _frontFieldOfView = 30.0f;

    bool InTilePhase() const;
    glm::ivec2 _fittedScreen{0, 0};
    const Engine::RectTransform* _fittedFrame = nullptr;

    const Engine::RectTransform* CurrentFrame() const;
};

} // namespace Velmora
