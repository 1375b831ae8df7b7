/*
 * Checks how a camera maps world points to screen pixels and screen points back to rays, in
 * perspective and orthographic mode. The fixture fixes the screen at 1080 x 2340 and hangs a
 * camera above the plane y = 0, so the expected pixels can be worked out by hand. Screen
 * coordinates start at the top left, and the z of a projected point is its depth along the view.
 * The camera follows both its node and the current screen size, so tests may move the node or
 * resize the screen midway.
 */
#include "Engine/Camera/Camera.h"
#include "Engine/Device/Screen.h"
#include "Engine/Node.h"
#include "Engine/World.h"
#include "Tests/Support/Harness.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Engine::Camera;
using Engine::Screen;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen size is shared by the whole process, so it is saved here and put back in
        // TearDown for the tests that follow.
        savedWidth = Screen::Width();
        savedHeight = Screen::Height();
        Screen::SetSize(1080, 2340);
        // The usual board view: above the board and a little behind it, looking at its centre.
        Engine::Node* n = h.world.CreateNode("camera");
        n->SetPosition({0, 10, -6});
        n->LookAt({0, 0, 0});
        camera = n->AddComponent<Camera>();
    }
    void TearDown() override { Screen::SetSize(savedWidth, savedHeight); }

    // Where the ray through a screen point meets the board's plane (y = 0).
    glm::vec3 OnBoard(glm::vec2 screen) const {
        Engine::Ray ray = camera->ScreenPointToRay(screen);
        // Solves origin.y + t * direction.y = 0 for t. The ray must not run parallel to the board;
        // in this view even the top edge looks about 29 degrees below the horizon.
        return ray.At(-ray.origin.y / ray.direction.y);
    }

    int savedWidth = 0, savedHeight = 0;
    Testing::Harness h;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, BoardViewPutsTheBoardCentreMidScreenAndFartherRowsHigher) {
    glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 540, 1e-2);
    EXPECT_NEAR(centre.y, 1170, 1e-2);
    // The camera is 10 up and 6 back from the centre, so the depth is sqrt(100 + 36).
    EXPECT_NEAR(centre.z, std::sqrt(136.0f), 1e-3);

    glm::vec3 farther = camera->WorldToScreenPoint({0, 0, 2});
    glm::vec3 right = camera->WorldToScreenPoint({1, 0, 0});
    EXPECT_LT(farther.y, centre.y); // y grows downwards
    EXPECT_NEAR(farther.x, 540, 1e-2);
    EXPECT_GT(right.x, centre.x);
    EXPECT_NEAR(right.y, centre.y, 1e-2);
    // This point is twice the camera's own position, so it lies on the same line of sight but on
    // the far side of the camera.
    EXPECT_LT(camera->WorldToScreenPoint({0, 20, -12}).z, 0); // behind the camera
}

TEST_F(CameraTest, ScreenRaysAndProjectionAgree) {
    const glm::vec2 points[] = {{540, 1170}, {0, 0}, {1080, 2340}, {100, 2000}, {1000, 300}};
    for (bool ortho : {false, true}) {
        camera->orthographic = ortho;
        for (glm::vec2 p : points) {
            // A round trip: screen point to board point and back must end at the same pixel,
            // corners included.
            glm::vec3 back = camera->WorldToScreenPoint(OnBoard(p));
            EXPECT_NEAR(back.x, p.x, 0.05) << (ortho ? "ortho " : "persp ") << p.x << "," << p.y;
            EXPECT_NEAR(back.y, p.y, 0.05) << (ortho ? "ortho " : "persp ") << p.x << "," << p.y;
        }
    }
}

TEST_F(CameraTest, FieldOfViewAndAspectFrameTheScreen) {
    camera->GetNode()->SetPosition({0, 0, 0});
    camera->GetNode()->SetRotation(glm::quat(1, 0, 0, 0)); // looking along +z
    // Half the height visible at depth 5 with a vertical field of 60 degrees, about 2.89. A point
    // that high must land on the top edge, y = 0.
    float half = std::tan(glm::radians(30.0f)) * 5;
    float aspect = 1080.0f / 2340.0f;
    glm::vec3 top = camera->WorldToScreenPoint({0, half, 5});
    glm::vec3 edge = camera->WorldToScreenPoint({half * aspect, 0, 5});
    EXPECT_NEAR(top.y, 0, 1e-2);
    EXPECT_NEAR(edge.x, 1080, 1e-2);

    Screen::SetSize(2340, 1080); // landscape: the vertical field stays, the width follows
    EXPECT_NEAR(camera->WorldToScreenPoint({0, half, 5}).y, 0, 1e-2);
    // Swapping the sides inverts the aspect, so half the visible width is now half / aspect.
    EXPECT_NEAR(camera->WorldToScreenPoint({half / aspect, 0, 5}).x, 2340, 1e-2);
}

TEST_F(CameraTest, OrthographicRaysAreParallelAndSizeIsHalfTheHeight) {
    camera->orthographic = true;
    camera->orthographicSize = 4;
    glm::vec3 forward = camera->GetNode()->Forward();
    for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(700, 1900)})
        EXPECT_NEAR(glm::dot(camera->ScreenPointToRay(p).direction, forward), 1.0f, 1e-5);

    Engine::Node* n = camera->GetNode();
    // Four units up equals orthographicSize, which puts the point on the top edge at any depth.
    glm::vec3 topCentre = n->Position() + n->Forward() * 5.0f + n->Up() * 4.0f;
    EXPECT_NEAR(camera->WorldToScreenPoint(topCentre).y, 0, 1e-2);
    EXPECT_NEAR(camera->WorldToScreenPoint(topCentre).x, 540, 1e-2);
    // Depth does not shrink an orthographic view.
    glm::vec3 deeper = topCentre + n->Forward() * 20.0f;
    EXPECT_NEAR(camera->WorldToScreenPoint(deeper).y, 0, 1e-2);
}

} // namespace
