/*
 * Checks resetting a node's placement relative to its parent and in the world. The fixture's
 * parent is moved, turned and scaled, so the two resets need different local values. Both calls
 * must return the node they were given.
 */
#include "GameUtils/Scripts/Utils/VLPlacementExtensions.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace {

using Velmora::VLPlacementExtensions;

// q and -q describe the same rotation, so the absolute dot product is 1 for either sign of the
// identity.
void ExpectIdentity(const glm::quat& rotation) {
    EXPECT_NEAR(std::abs(glm::dot(rotation, glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
}

class VLPlacementExtensionsTest : public ::testing::Test {
protected:
    VLPlacementExtensionsTest() {
        parent.SetLocalPosition({4, 5, 6});
        parent.SetLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
        parent.SetLocalScale({3, 3, 3});
        child = parent.CreateChild("Child");
        child->SetLocalPosition({1, 1, 1});
        child->SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
        child->SetLocalScale({0.5f, 2, 7});
    }

    Engine::Node parent{"Parent"};
    Engine::Node* child;
};

TEST_F(VLPlacementExtensionsTest, ResetLocalPlacement) {
    EXPECT_EQ(&VLPlacementExtensions::ResetLocalPlacement(*child), child);
    EXPECT_EQ(child->LocalPosition(), glm::vec3(0.0f));
    ExpectIdentity(child->LocalRotation());
    EXPECT_EQ(child->LocalScale(), glm::vec3(1.0f));
}

// Scale is the exception: it is reset locally, so the parent's factor of 3 still applies in the
// world.
TEST_F(VLPlacementExtensionsTest, ResetWorldPlacementKeepsLocalScaleOne) {
    EXPECT_EQ(&VLPlacementExtensions::ResetWorldPlacement(*child), child);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(child->Position()[i], 0.0f, 1e-5f);
    ExpectIdentity(child->Rotation());
    EXPECT_EQ(child->LocalScale(), glm::vec3(1.0f));
}

} // namespace
