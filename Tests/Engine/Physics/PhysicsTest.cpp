/*
 * Checks box casts, sphere overlaps and the repeated box cast, first on a small board of tiles and
 * then in random worlds. Box puts a collider on a new node, and Cover sweeps a slightly smaller
 * box along a tile's up direction to find what lies on it. The first tests use placements worked
 * out by hand. The last two ask the same question in two ways, over hundreds of rounds, and want
 * equal answers: against a plain loop over the colliders, and against a cast made anew.
 */
#include "Engine/Physics/Physics.h"
#include "Engine/Node.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/RepeatedBoxCast.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Physics/Sweep.h"
#include "Engine/World.h"
#include "Tests/Support/Harness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

using Engine::BoxCollider;
using Engine::Collider;
using Engine::Node;
using Engine::Physics;
using Engine::RaycastHit;

// A board tile's block and the box its cover test sweeps upward.
const glm::vec3 TileSize{0.7f, 0.5f, 1.4f};
// Half a tile is 0.35 x 0.25 x 0.7, so the swept box has the tile's full height but stays 0.02 and
// 0.04 inside its sides. That gap keeps tiles lying flush beside it out of the sweep.
const glm::vec3 CoverHalfExtents{0.33f, 0.25f, 0.66f};

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

class PhysicsTest : public ::testing::Test {
protected:
    // size is the full extent of the box, while the casts below take half extents.
    BoxCollider* Box(const char* name, glm::vec3 position, glm::vec3 size = TileSize,
                     Node* parent = nullptr) {
        Node* n = h.world.CreateNode(name, parent);
        n->SetLocalPosition(position);
        auto* c = n->AddComponent<BoxCollider>();
        c->size = size;
        return c;
    }
    // The tile's cover test: nullptr when nothing lies on it.
    Collider* Cover(Node* tile) {
        // The cast starts inside the tile's own collider, which works because a collider the box
        // overlaps at the start is not reported. Direction and rotation come from the tile, so the
        // test also holds on a tilted board.
        RaycastHit hit;
        if (!Physics::BoxCast(tile->Position(), CoverHalfExtents, tile->Up(), hit, tile->Rotation()))
            return nullptr;
        return hit.collider;
    }
    Testing::Harness h;
};

TEST_F(PhysicsTest, CastHitsTheNearestBoxAboveAndIgnoresWhatItStartsIn) {
    // The box named overlapping reaches from y -0.1 to 0.3, so it is already inside the swept box
    // at the start and has to be passed over just as the tile is.
    BoxCollider* tile = Box("tile", {0, 0, 0});
    Box("overlapping", {0.2f, 0.1f, 0.3f}, glm::vec3(0.4f));
    BoxCollider* upper = Box("upper", {0.35f, 0.5f, 0.7f}); // brick pattern: half a tile off
    BoxCollider* higher = Box("higher", {0, 2, 0});

    RaycastHit hit;
    ASSERT_TRUE(Physics::BoxCast(tile->GetNode()->Position(), CoverHalfExtents, {0, 1, 0}, hit));
    EXPECT_EQ(hit.collider, upper);
    // The upper tile rests on this one: the contact is at once.
    EXPECT_NEAR(hit.distance, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.25f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-4f);

    upper->SetEnabled(false);
    // The underside of higher is at 2 - 0.25 = 1.75 and the swept box's top at 0.25, so they are
    // 1.5 apart. A limit of 1 stops short, and a limit of 2 reaches it.
    EXPECT_FALSE(Physics::BoxCast({0, 0, 0}, CoverHalfExtents, {0, 1, 0}, hit, glm::quat(1, 0, 0, 0), 1.0f));
    ASSERT_TRUE(Physics::BoxCast({0, 0, 0}, CoverHalfExtents, {0, 1, 0}, hit, glm::quat(1, 0, 0, 0), 2.0f));
    EXPECT_EQ(hit.collider, higher);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    // Downward there is nothing except the colliders that the box starts in.
    EXPECT_FALSE(Physics::BoxCast({0, 0, 0}, CoverHalfExtents, {0, -1, 0}, hit));
}

TEST_F(PhysicsTest, NeighboursOnTheSameLayerDoNotCover) {
    Node* tile = Box("tile", {0, 0, 0})->GetNode();
    // The nearest faces of these tiles are at 0.35 along x or 0.7 along z, while the sweep reaches
    // only 0.33 and 0.66.
    for (glm::vec3 p :
         {glm::vec3(0.7f, 0, 0), glm::vec3(-0.7f, 0, 0), glm::vec3(0, 0, 1.4f), glm::vec3(0.7f, 0, -1.4f)})
        Box("neighbour", p);
    // Its top touches the swept box's underside at y -0.25, but the sweep moves away from it, so
    // this contact is no cover.
    Box("below", {0, -0.5f, 0});
    EXPECT_EQ(Cover(tile), nullptr);
}

TEST_F(PhysicsTest, CoverGoesWhenTheUpperColliderIsDisabledDeactivatedOrDestroyed) {
    Node* tile = Box("tile", {0, 0, 0})->GetNode();
    BoxCollider* upper = Box("upper", {0, 0.5f, 0});
    // This one lies on upper and not on the tile, yet it spans x 0 to 0.7 and so stands in the
    // sweep's path. It becomes the answer as soon as upper is out.
    BoxCollider* top = Box("top", {0.35f, 1.0f, 0});
    EXPECT_EQ(Cover(tile), upper);

    upper->SetEnabled(false);
    EXPECT_EQ(Cover(tile), top);
    top->GetNode()->SetActive(false);
    EXPECT_EQ(Cover(tile), nullptr);

    upper->SetEnabled(true);
    EXPECT_EQ(Cover(tile), upper);
    h.world.Destroy(upper->GetNode());
    // The node is destroyed at the end of the frame, so the cover is checked after one has run.
    h.Frames(1);
    EXPECT_EQ(Cover(tile), nullptr);
}

TEST_F(PhysicsTest, CastBoxTurnsWithItsOrientation) {
    struct Case {
        float yaw;
        glm::vec3 target;
        bool hit;
    };
    // A 0.66 x 1.32 footprint: turned a quarter its long side lies along x; turned an eighth its
    // corner reaches x = 0.70 at z = 0.23 and no longer covers the corner at (0.3, -0.63).
    const Case cases[] = {
        {0, {0.6f, 1, 0}, false},      {90, {0.6f, 1, 0}, true},     {0, {0.65f, 1, 0.23f}, false},
        {45, {0.65f, 1, 0.23f}, true}, {0, {0.3f, 1, -0.63f}, true}, {45, {0.3f, 1, -0.63f}, false},
    };
    // Unturned, the box reaches x 0.33, and the first target begins at 0.6 - 0.05 = 0.55: a miss.
    // Turned a quarter it reaches 0.66 and hits the same target.
    for (const Case& c : cases) {
        BoxCollider* target = Box("target", c.target, glm::vec3(0.1f));
        RaycastHit hit;
        bool found = Physics::BoxCast({0, 0, 0}, CoverHalfExtents, {0, 1, 0}, hit, Yaw(c.yaw));
        EXPECT_EQ(found, c.hit) << "yaw " << c.yaw << " target " << c.target.x << "," << c.target.z;
        // Takes this target out of the way, or the casts of later cases could find it.
        target->SetEnabled(false);
    }
}

TEST_F(PhysicsTest, CollidersFollowTheirNodesWorldPlacement) {
    // A tilted board: the tiles' up is world -x, and the cover test follows it.
    Node* board = h.world.CreateNode("board");
    // This turn takes the local place (0, 0.5, 0.7) of upper to (-0.5, 0, 0.7) in the world.
    // worldAbove stands where a sweep along world y would go, so a cast that ignored the tile's
    // rotation would return it instead.
    board->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    Node* tile = Box("tile", {0, 0, 0}, TileSize, board)->GetNode();
    BoxCollider* upper = Box("upper", {0, 0.5f, 0.7f}, TileSize, board);
    Box("worldAbove", {0, 1, 0});
    EXPECT_EQ(Cover(tile), upper);

    // Scale: a small sphere beside the tile's path, under a parent scaled four times, reaches
    // into it.
    upper->SetEnabled(false);
    Node* holder = h.world.CreateNode("holder");
    holder->SetLocalPosition({-1.0f, 0, 0.9f});
    holder->SetLocalScale(glm::vec3(4));
    Node* ball = h.world.CreateNode("ball", holder);
    auto* sphere = ball->AddComponent<Engine::SphereCollider>();
    // Under the scale of 4 the radius counts as 0.4, so the ball reaches from z 0.9 in to 0.5,
    // within the sweep's 0.66. At scale 1 it ends at 0.8 and is missed.
    sphere->radius = 0.1f;
    EXPECT_EQ(Cover(tile), sphere);
    holder->SetLocalScale(glm::vec3(1));
    Physics::SyncTransforms();
    EXPECT_EQ(Cover(tile), nullptr);
}

TEST_F(PhysicsTest, SphereOverlapListsCollidersInCreationOrder) {
    BoxCollider* a = Box("a", {0.5f, 0, 0}, glm::vec3(0.5f));
    Box("far", {5, 0, 0}, glm::vec3(0.5f));
    BoxCollider* c = Box("c", {-0.5f, 0, 0}, glm::vec3(0.5f));
    Box("touching", {1.25f, 0, 0}, glm::vec3(0.5f)); // its face is on the sphere
    Node* ball = h.world.CreateNode("ball");
    ball->SetLocalPosition({0, 0.3f, 0.5f});
    // The ball's centre is about 0.58 from the origin, so it overlaps the sphere of radius 1
    // however small its own radius is.
    Collider* d = ball->AddComponent<Engine::SphereCollider>();
    Box("disabled", {0, 0, 0}, glm::vec3(0.5f))->SetEnabled(false);

    using List = std::vector<Collider*>;
    // touching begins at x 1.25 - 0.25 = 1, exactly the sphere's radius, and contact alone is not
    // an overlap.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1), (List{a, c, d}));
    // Re-enabling puts a collider back at its place, not at the end.
    a->SetEnabled(false);
    a->SetEnabled(true);
    c->GetNode()->SetActive(false);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1), (List{a, d}));
    c->GetNode()->SetActive(true);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1), (List{a, c, d}));
}

// The broad phase must never lose a collider: every query agrees with a test of all of them.
TEST_F(PhysicsTest, QueriesAgreeWithTestingEveryCollider) {
    // The fixed seed repeats the same world and queries on each run, so the number in a failure
    // message can be followed up.
    std::mt19937 rng(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    // Kept in creation order, which is also the order OverlapSphere answers in, so the two lists
    // can be compared as they are.
    std::vector<Collider*> all;
    for (int i = 0; i < 300; ++i) {
        Node* n = h.world.CreateNode("n");
        n->SetLocalPosition({uniform(-10, 10), uniform(-3, 3), uniform(-10, 10)});
        n->SetLocalRotation(
            glm::normalize(glm::quat(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1), uniform(-1, 1))));
        // One in five is a sphere, 60 of the 300, so both shapes are met in the same queries.
        if (i % 5 == 0) {
            auto* s = n->AddComponent<Engine::SphereCollider>();
            s->radius = uniform(0.1f, 0.8f);
            all.push_back(s);
        } else {
            auto* b = n->AddComponent<BoxCollider>();
            b->size = {uniform(0.1f, 1.5f), uniform(0.1f, 1.5f), uniform(0.1f, 1.5f)};
            all.push_back(b);
        }
    }
    all.push_back(Box("ground", {0, -4, 0}, {40, 0.5f, 40})); // far larger than the rest

    for (int q = 0; q < 200; ++q) {
        glm::vec3 origin{uniform(-12, 12), uniform(-3, 3), uniform(-12, 12)};
        glm::vec3 dir = glm::normalize(glm::vec3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)));
        glm::vec3 half{uniform(0.05f, 0.6f), uniform(0.05f, 0.6f), uniform(0.05f, 0.6f)};
        glm::quat turn =
            glm::normalize(glm::quat(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)));
        // Odd queries have no limit and even ones a limit from 0 to 8, so both a search to the end
        // and one cut short are tried.
        float maxDistance = q % 2 ? Engine::PhysicsWorld::Infinity : uniform(0, 8);

        Engine::Shape cast = Engine::Shape::Box(origin, glm::mat3_cast(turn), half);
        Collider* expected = nullptr;
        float nearest = 0;
        for (Collider* c : all) {
            // The plain answer: Sweep gives the stretch over which the moving box meets this one
            // shape, or nothing. A negative enter means that they overlap at the start, which
            // BoxCast leaves out, so it is left out here too. Of the rest the smallest enter wins.
            auto span = Engine::Sweep(cast, dir, maxDistance, c->WorldShape());
            if (span && span->enter >= 0 && (!expected || span->enter < nearest)) {
                expected = c;
                nearest = span->enter;
            }
        }
        RaycastHit hit;
        bool found = Physics::BoxCast(origin, half, dir, hit, turn, maxDistance);
        // An ASSERT, so the test ends at the first query whose answers differ.
        ASSERT_EQ(found, expected != nullptr) << "cast " << q;
        if (found) {
            EXPECT_EQ(hit.collider, expected) << "cast " << q;
            EXPECT_NEAR(hit.distance, nearest, 1e-4f);
        }

        float radius = uniform(0.1f, 3);
        // The comparison includes the order, so a wrong sequence fails just as a lost or extra
        // collider does.
        std::vector<Collider*> overlapping;
        for (Collider* c : all)
            if (Engine::Overlaps(Engine::Shape::Sphere(origin, radius), c->WorldShape()))
                overlapping.push_back(c);
        EXPECT_EQ(Physics::OverlapSphere(origin, radius), overlapping) << "sphere " << q;
    }
}

} // namespace

namespace {

// A repeated cast answers as a new cast would, whatever changed since its last answer: colliders
// moved, scaled through a parent or swelling on their own (the collider the last cast hit, often), enabled,
// disabled, destroyed or added, near the sweep or far from it (more changes than its log keeps), and the
// sweep itself moved.
TEST_F(PhysicsTest, RepeatedCastAnswersAsANewCastAfterAnyChange) {
    std::mt19937 rng(11);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    // The near boxes hang under this node, so scaling it moves and resizes all of them without a
    // change to their own nodes.
    Node* holder = h.world.CreateNode("holder");
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 12; ++i)
        boxes.push_back(Box("near", {uniform(-1, 1), uniform(0, 3), uniform(-1, 1)}, TileSize, holder));
    // The centres of these stay at least 20 away along x and z, while the sweep starts within 0.5
    // of the origin there. Moving them must leave the answer as it was.
    std::vector<BoxCollider*> far;
    for (int i = 0; i < 30; ++i)
        far.push_back(Box("far", {uniform(20, 30), 0, uniform(20, 30)}));

    // One object lives through all the steps, because the test is about what it carries over from
    // one answer to the next.
    Engine::RepeatedBoxCast repeated;
    glm::vec3 from{0, 0, 0};
    for (int step = 0; step < 400; ++step) {
        BoxCollider* box = boxes[rng() % boxes.size()];
        // Nine equal chances: 0 to 6 have their own case, and 7 and 8 both fall to the default.
        switch (rng() % 9) {
        case 0:
            box->GetNode()->SetLocalPosition({uniform(-1, 1), uniform(0, 3), uniform(-1, 1)});
            break;
        case 1:
            holder->SetLocalScale(glm::vec3(uniform(0.5f, 1.5f)));
            break;
        case 2:
            // Enabling the collider and activating its node are flipped separately, so a box can
            // be out for either reason or for both.
            box->SetEnabled(!box->Enabled());
            break;
        case 3:
            box->GetNode()->SetActive(!box->GetNode()->ActiveSelf());
            break;
        case 4:
            h.world.Destroy(box->GetNode());
            // The node lives on until a frame ends, but its pointer leaves the list now, so no
            // later step picks it. The new box keeps the count at twelve.
            std::erase(boxes, box);
            boxes.push_back(Box("new", {uniform(-1, 1), uniform(0, 3), uniform(-1, 1)}, TileSize, holder));
            break;
        case 5:
            from = {uniform(-0.5f, 0.5f), uniform(-1, 1), uniform(-0.5f, 0.5f)};
            break;
        case 6: {
            RaycastHit last;
            // Picks the collider that the cast meets now, since the kept answer is likely to rest
            // on it. Without a hit, the box drawn at random is scaled instead.
            Node* swelling = Physics::BoxCast(from, CoverHalfExtents, {0, 1, 0}, last)
                                 ? last.collider->GetNode()
                                 : box->GetNode();
            swelling->SetLocalScale(glm::vec3(uniform(0.6f, 1.3f)));
            break;
        }
        // One pass moves all thirty far boxes, so many changes pile up between two answers
        // although none of them matters to the sweep.
        default:
            // Far away, and more often than the change log keeps.
            for (BoxCollider* f : far)
                f->GetNode()->SetLocalPosition({uniform(20, 30), uniform(0, 3), uniform(20, 30)});
        }
        // A frame runs in only one step of three, so the answers are also compared right after
        // changes that no frame has followed yet, nodes waiting to be destroyed among them.
        if (step % 3 == 0) h.Frames(1);
        RaycastHit hit;
        // The cast made anew sets the measure, and both are asked in the same state of the world.
        // The rotation given to Hits is no turn at all, as glm takes w first.
        const bool fresh = Physics::BoxCast(from, CoverHalfExtents, {0, 1, 0}, hit);
        EXPECT_EQ(repeated.Hits(from, CoverHalfExtents, {0, 1, 0}, glm::quat(1, 0, 0, 0)), fresh)
            << "step " << step;
    }
}

} // namespace
