/*
 * Runs the camera's shake frame by frame and compares the camera node's local position with the
 * stored base. The second argument of a shake bounds the offset on x and y while z stays put. The
 * camera has to be back exactly at the base when the duration, the first argument, is over.
 */
#include "Tests/Game/GameScene.h"

#include <gtest/gtest.h>

namespace {

class CamShakeTest : public Testing::GameScene {
protected:
    Velmora::Cam* cam() const { return Velmora::VLBehaviour::CAM.Get(); }
    glm::vec3 Where() const { return cam()->vlCamera->GetNode()->LocalPosition(); }
};

TEST_F(CamShakeTest, AShakeMovesTheCameraInItsXYPlaneAndEndsAtTheBase) {
    Start(1);
    const glm::vec3 base = cam()->_basePos;
    EXPECT_EQ(base, glm::vec3(0, 12, -1));
    cam()->CamShake(0.5f, 0.5f);
    float farthest = 0;
    for (int i = 0; i < 20; ++i) {
        h.Frames(1);
        const glm::vec3 d = Where() - base;
        EXPECT_LE(std::abs(d.x), 0.5f + 1e-4f);
        EXPECT_LE(std::abs(d.y), 0.5f + 1e-4f);
        EXPECT_NEAR(d.z, 0.0f, 1e-6f);
        farthest = std::max(farthest, std::abs(d.x) + std::abs(d.y));
    }
    // A camera that never moves would meet the limits above, so at least one of the 20 frames must
    // show a real offset.
    EXPECT_GT(farthest, 0.05f);
    h.Seconds(0.3);
    EXPECT_EQ(Where(), base);
}

TEST_F(CamShakeTest, ANewShakeEndsTheRunningOneAtTheBase) {
    Start(1);
    const glm::vec3 base = cam()->_basePos;
    cam()->CamShake(0.5f, 0.5f);
    h.Frames(5);
    // Two requests in one frame: the first is ended at once, only the second runs.
    cam()->CamShake(0.2f, 0.2f);
    cam()->CamShake(0.2f, 0.15f);
    h.Frames(1);
    const glm::vec3 d = Where() - base;
    // The limit is the second request's 0.15: an offset of 0.18 would mean that the first one,
    // with 0.2, still runs.
    EXPECT_LE(std::abs(d.x), 0.15f + 1e-4f);
    EXPECT_LE(std::abs(d.y), 0.15f + 1e-4f);
    h.Seconds(0.25);
    EXPECT_EQ(Where(), base);
    // A shake of no duration only ends the running one.
    cam()->CamShakeHeavy();
    h.Frames(3);
    cam()->CamShake(0.0f, 1.0f);
    // Read before another frame runs, so the call itself has to put the camera back.
    EXPECT_EQ(Where(), base);
    h.Frames(3);
    EXPECT_EQ(Where(), base);
}

} // namespace
