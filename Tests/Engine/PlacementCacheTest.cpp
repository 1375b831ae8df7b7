/*
 * Checks that cached world placements stay right while a small hierarchy is moved, turned, scaled
 * and reparented. A table of named changes runs in order on the same four nodes, so each change
 * starts from the state the earlier ones left. Around each one, the loop first reads the world
 * matrices to fill the caches, applies the change, then compares what the nodes report with a
 * matrix rebuilt from their local values up the parent chain.
 */
#include "Engine/Node.h"
#include "Engine/World.h"
#include "Tests/Support/Harness.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <string>

namespace {

using Engine::Node;

// The world matrix worked out from the parent chain, with no cache.
glm::mat4 FromChain(const Node& n) {
    // Scale applies first, then rotation, then translation; another order would give a different
    // matrix once a node is both turned and scaled.
    const glm::mat4 local =
        glm::scale(glm::translate(glm::mat4(1.0f), n.LocalPosition()) * glm::mat4_cast(n.LocalRotation()),
                   n.LocalScale());
    return n.Parent() ? FromChain(*n.Parent()) * local : local;
}

void ExpectPlacedFromChain(const Node& n, const std::string& change) {
    const glm::mat4 expected = FromChain(n);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(n.LocalToWorld()[c][r], expected[c][r], 1e-4f) << change << ", " << n.Name();
    EXPECT_NEAR(glm::length(n.Position() - glm::vec3(expected[3])), 0.0f, 1e-4f)
        << change << ", " << n.Name();
}

// Every world placement read (and so cached) before a change of the node, of an ancestor or of
// the hierarchy must follow the change.
TEST(PlacementCacheTest, CachedPlacementFollowsEveryChangeAbove) {
    Testing::Harness h;
    Node* root = h.world.CreateNode("root");
    Node* middle = h.world.CreateNode("middle", root);
    Node* leaf = h.world.CreateNode("leaf", middle);
    Node* other = h.world.CreateNode("other");
    leaf->SetLocalPosition({1, 2, 3});
    middle->SetLocalPosition({0, 1, 0});
    other->SetLocalPosition({5, 0, 0});
    other->SetLocalScale(glm::vec3(2));

    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // The order matters. After the first entry leaf is expected at (3, 0, -2) + (0, 1, 0) + (1, 2,
    // 3) = (4, 3, 1).
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"root moved",
         [&] {
             root->SetLocalPosition({3, 0, -2});
         }},
        {"root turned", [&] { root->SetLocalRotation(quarter); }},
        {"middle scaled",
         [&] {
             // Uneven on purpose for the check: leaf's offset (1, 2, 3) becomes (2, 2, 1.5) before
             // root's turn applies.
             middle->SetLocalScale({2, 1, 0.5f});
         }},
        {"middle turned by angles",
         [&] {
             middle->SetLocalEulerAngles({30, 0, 10});
         }},
        {"leaf placed in the world",
         [&] {
             // The world position must be converted to a local one through two turned parents, one
             // of them unevenly scaled.
             leaf->SetPosition({-1, 0, 4});
         }},
        {"middle turned in the world", [&] { middle->SetRotation(quarter); }},
        {"middle under other, placement kept", [&] { middle->SetParent(other); }},
        {"other moved",
         [&] {
             other->SetLocalPosition({0, 0, 9});
         }},
        {"middle back under root, local kept", [&] { middle->SetParent(root, false); }},
        {"middle made a root", [&] { middle->SetParent(nullptr); }},
        {"leaf taken out and added to other", [&] { other->AddChild(middle->TakeChild(0)); }},
        {"other turned with leaf", [&] { other->SetLocalRotation(glm::inverse(quarter)); }},
    };
    for (const auto& [name, change] : changes) {
        for (Node* n : {root, middle, leaf, other})
            (void)n->LocalToWorld(); // read, so the cache is filled before the change
        change();
        for (Node* n : {root, middle, leaf, other})
            ExpectPlacedFromChain(*n, name);
        // Compares where the leaf's z axis points. The w of 0 leaves translation out, and dividing
        // by the third column's length removes the scale, which a rotation does not carry.
        EXPECT_NEAR(glm::length(leaf->Rotation() * glm::vec3(0, 0, 1) -
                                glm::vec3(FromChain(*leaf) * glm::vec4(0, 0, 1, 0)) /
                                    glm::length(glm::vec3(FromChain(*leaf)[2]))),
                    0.0f, 1e-4f)
            << name;
    }
}

} // namespace
