#pragma once
#include "Engine/UI/Rect.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace Engine {
class Camera;
}

namespace Velmora {

// How the camera looks at a board: from the board's extent it chooses the camera's pitch and
// placement, so that everything the level shows (tiles, enemies, places and their controls)
// fills a frame of the screen, as large as it fits, and so that every tile the player may
// touch stays in sight. A tile is free once nothing lies over its face, but a taller stack in
// front of it may still hide it from a slanted camera: the pitch is the lowest one (from
// minPitch up) at which, for every tile, a share of at least minVisible of its picture (the
// square at the centre of its top face) stays visible past every other tile that does not
// cover it, even with all of those still there. The camera may also be turned about the
// vertical by yaw (quarter turns), so that a board deeper than wide runs across a wide screen.
class BoardView {
public:
    // An axis-aligned block in world space.
    struct Box {
        glm::vec3 min{0.0f}, max{0.0f};
    };
    struct Settings {
        float minPitch = 60.0f, maxPitch = 80.0f, pitchStep = 2.0f; // degrees below the horizon
        float minVisible = 0.6f;
        float yaw = 0.0f; // degrees about the vertical, a multiple of 90
    };
    struct Placement {
        glm::vec3 position{0.0f};
        float pitch = 0.0f;
        // The smallest visible share of a tile's picture over all tiles.
        float worstVisible = 1.0f;
    };

    // Places camera's node (and returns the placement) so that tiles and shown fill frame
    // (screen pixels, origin top-left) with the camera's field of view and the screen's aspect.
    static Placement Fit(Engine::Camera& camera, const std::vector<Box>& tiles, const std::vector<Box>& shown,
                         const Engine::Rect& frame, const Settings& settings);
    // The smallest share of a tile's picture that an eye at eye, looking along the board turned
    // by yaw, sees past the other tiles that do not cover it.
    static float WorstVisible(const std::vector<Box>& tiles, const glm::vec3& eye, float yaw = 0.0f);
    // The camera's rotation: turned by yaw about the vertical, looking down at pitch.
    static glm::quat Rotation(float pitch, float yaw);

private:
    // Moves the camera at this rotation until the boxes fill the frame.
    static glm::vec3 Frame(Engine::Camera& camera, const std::vector<glm::vec3>& points,
                           const Engine::Rect& frame, const glm::quat& rotation);
};

} // namespace Velmora
