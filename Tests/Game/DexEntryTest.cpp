/*
 * Checks how a single collection entry draws itself when its node is enabled: in full colour once
 * the kind's stored flag is set, as a black silhouette before that, with the shadow tied to the
 * same flag. Entries are built on inactive nodes, given their kind and then enabled, because that
 * is the moment they read the flag. DinoDex finds its image and picture itself, while MonsterDex
 * works on the image it is handed and keeps the picture already there.
 */
#include "Engine/Render/Texture.h"
#include "Engine/UI/Image.h"
#include "GameUtils/Scripts/Abstracts/AResourcesManager.h"
#include "Src/Scripts/DinoDex.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/MonsterDex.h"
#include "Tests/Game/Menus/MenuScene.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

const Engine::Color Full{1, 1, 1, 1};
const Engine::Color Silhouette{0, 0, 0, 0.3f};

void ExpectColour(const Engine::Color& actual, const Engine::Color& expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

// Collection entries built by hand on nodes of their own, over the shipped dinosaur templates.
class DexEntryTest : public Testing::MenuScene {
protected:
    static Velmora::Monster* Kind(int id) {
        return Velmora::AResourcesManager::Load<Velmora::Monster>("Monsters/Monster" + std::to_string(id));
    }
    // An inactive node with an image (shadow switched on or not, a picture of its own) and the
    // entry of type T for the kind; the caller enables it.
    template <class T> T* Entry(int id, bool shadow, std::shared_ptr<Engine::Sprite> picture = nullptr) {
        Engine::Node* n = h.world.CreateNode("Entry" + std::to_string(id));
        // Has to come before the components are added: on an active node the entry could be
        // enabled while its kind and image are still unset.
        n->SetActive(false);
        auto* image = n->AddComponent<Engine::Image>();
        image->shadow = shadow;
        image->sprite = std::move(picture);
        // A half-transparent grey that equals neither Full nor Silhouette, so a test can tell
        // whether the entry touched the colour at all.
        image->color = Engine::Color(0.5f, 0.5f, 0.5f, 0.5f);
        T* entry = n->AddComponent<T>();
        entry->monster = Kind(id);
        // DinoDex gets no image here, which leaves it to find the one on its node.
        if constexpr (std::is_same_v<T, Velmora::MonsterDex>) entry->image = image;
        return entry;
    }
    static Engine::Image& ImageOf(Engine::Component* entry) {
        return *entry->GetNode()->GetComponent<Engine::Image>();
    }
};

TEST_F(DexEntryTest, ADinoDexTakesItsImageAndShowsTheKindsPicture) {
    auto* entry = Entry<Velmora::DinoDex>(5, true);
    entry->GetNode()->SetActive(true);
    ASSERT_EQ(entry->image.Get(), &ImageOf(entry));
    ASSERT_TRUE(Kind(5)->monsterIcon);
    EXPECT_EQ(entry->image->sprite, Kind(5)->monsterIcon);
}

TEST_F(DexEntryTest, AMonsterDexKeepsThePictureSetOnItsImage) {
    // Kind 6's picture on an entry for kind 5: an entry that put its own kind's icon there would
    // be caught.
    std::shared_ptr<Engine::Sprite> other = Kind(6)->monsterIcon;
    auto* entry = Entry<Velmora::MonsterDex>(5, true, other);
    entry->GetNode()->SetActive(true);
    EXPECT_EQ(ImageOf(entry).sprite, other);
}

// Met or not, with the image's shadow switched on in the scene or not: the colour, and the
// shadow following the flag only where there is one.
struct Look {
    bool met;
    bool shadow;
};

class DexEntryLookTest : public DexEntryTest, public ::testing::WithParamInterface<Look> {};

TEST_P(DexEntryLookTest, ColourAndShadowFollowTheMetFlagForBothKindsOfEntry) {
    const Look look = GetParam();
    // Stored before the entries are enabled, since they read it then. The key is "Save" followed
    // by the kind's id.
    if (look.met) Velmora::ADataManager::SetBool("Save11", true);
    Testing::LogCapture logs;
    Engine::Component* entries[] = {Entry<Velmora::DinoDex>(11, look.shadow),
                                    Entry<Velmora::MonsterDex>(11, look.shadow)};
    for (Engine::Component* entry : entries) {
        SCOPED_TRACE(entry->TypeName());
        entry->GetNode()->SetActive(true);
        ExpectColour(ImageOf(entry).color, look.met ? Full : Silhouette);
        // The entry may switch a shadow off but not add one: for a met kind without a shadow in
        // the scene, false && true stays false.
        EXPECT_EQ(ImageOf(entry).shadow, look.shadow && look.met);
    }
    EXPECT_EQ(logs.Count(Engine::LogLevel::Error), 0);
    // Checked in both directions: the line must be there for a met kind and absent for one not
    // met.
    EXPECT_EQ(logs.Contains("DinoDex : kind met"), look.met) << "only the DinoDex logs a met kind";
}

INSTANTIATE_TEST_SUITE_P(Flags, DexEntryLookTest,
                         ::testing::Values(Look{true, true}, Look{false, true}, Look{true, false},
                                           Look{false, false}),
                         [](const auto& info) {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores; Look{false, true}, for example, becomes
                             // NotMetWithShadow.
                             return std::string(info.param.met ? "Met" : "NotMet") +
                                    (info.param.shadow ? "WithShadow" : "WithoutShadow");
                         });

TEST_F(DexEntryTest, TheEntryRedrawsOnlyWhenEnabledAgain) {
    auto* entry = Entry<Velmora::DinoDex>(8, true);
    entry->GetNode()->SetActive(true);
    ExpectColour(entry->image->color, Silhouette);
    Velmora::ADataManager::SetBool("Save8", true);
    h.Frames(2);
    // Two frames after the flag was stored the silhouette is still there, so the entry does not
    // poll the store.
    ExpectColour(entry->image->color, Silhouette);
    entry->GetNode()->SetActive(false);
    entry->GetNode()->SetActive(true);
    ExpectColour(entry->image->color, Full);
    // The silhouette had switched the shadow off, so the entry must remember that its image
    // started with one.
    EXPECT_TRUE(entry->image->shadow);
}

TEST_F(DexEntryTest, AnEntryWithoutItsDinosaurLogsAndLeavesItsImageAlone) {
    Testing::LogCapture logs;
    auto* dino = Entry<Velmora::DinoDex>(1, true);
    auto* monster = Entry<Velmora::MonsterDex>(1, true);
    // Cleared while both nodes are inactive, so the very first enabling already meets the missing
    // kind.
    dino->monster = nullptr;
    monster->monster = nullptr;
    dino->GetNode()->SetActive(true);
    monster->GetNode()->SetActive(true);
    EXPECT_EQ(logs.Count(Engine::LogLevel::Error), 2);
    ExpectColour(ImageOf(dino).color, {0.5f, 0.5f, 0.5f, 0.5f});
    ExpectColour(ImageOf(monster).color, {0.5f, 0.5f, 0.5f, 0.5f});
    // Entry() was called without a picture, so an empty sprite means that none was assigned.
    EXPECT_FALSE(ImageOf(dino).sprite);
}

} // namespace
