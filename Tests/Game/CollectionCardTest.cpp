// The collection's own lines: names under the pictures, the count of kinds met, the kind's card.
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"
#include "GameUtils/Scripts/Abstracts/ADataManager.h"
#include "Src/Scripts/DexPanel.h"
#include "Src/Scripts/Monster.h"
#include "Src/Scripts/Utils/StoreKeys.h"
#include "Tests/Game/Menus/MenuScene.h"

namespace {

class CollectionCardTest : public Testing::MenuScene {
protected:
    Velmora::DexPanel* panel() const { return Dex()->Find("Panel")->GetComponent<Velmora::DexPanel>(); }
    // Gives the kind's position in kinds, which also indexes tNames and entries. An id that is not
    // listed gives kinds.size(), one past the end, so the tests must ask for listed ids.
    size_t IndexOf(int id) const {
        for (size_t i = 0; i < panel()->kinds.size(); ++i)
            if (panel()->kinds[i]->id == id) return i;
        return panel()->kinds.size();
    }
};

TEST_F(CollectionCardTest, NamesAndTheCountFollowWhatWasMet) {
    Start();
    Touch(home()->bDex.Get());
    ASSERT_TRUE(Dex()->ActiveInHierarchy());
    auto* p = panel();
    const int met = p->MetCount();
    EXPECT_EQ(met, 3) << "the starting team";
    EXPECT_EQ(p->tMet->text, "Met: 3 of " + std::to_string(p->kinds.size()));
    const size_t zippet = IndexOf(1), raptorix = IndexOf(2);
    EXPECT_EQ(p->tNames[zippet]->text, "Zippet");
    EXPECT_EQ(p->tNames[raptorix]->text, "???") << "a kind not met keeps its name";
    Touch(home()->bCloseDex.Get());
    // The flag is stored while the collection is closed, and the texts are read after it opens
    // again. The count then goes from 3 to 4 and the question marks give way to the name.
    Velmora::ADataManager::SetBool(Velmora::StoreKeys::Collected(2), true);
    Touch(home()->bDex.Get());
    EXPECT_EQ(p->tNames[raptorix]->text, "Raptorix");
    EXPECT_EQ(p->tMet->text, "Met: 4 of " + std::to_string(p->kinds.size()));
}

TEST_F(CollectionCardTest, TouchingAnEntryOpensItsCardAndTheCardOrItsCloseButtonClosesIt) {
    Start();
    Touch(home()->bDex.Get());
    auto* p = panel();
    const size_t zippet = IndexOf(1);
    Touch(p->entries[zippet].Get());
    ASSERT_TRUE(p->card->ActiveInHierarchy());
    // The icon, health and attack are compared with the kind's own data, so new values in the
    // template do not break the test; the names are fixed texts here.
    const Velmora::Monster& kind = *p->kinds[zippet];
    EXPECT_EQ(p->tCardName->text, "Zippet");
    EXPECT_EQ(p->iCard->sprite, kind.monsterIcon);
    EXPECT_EQ(p->tCardLines[0]->text,
              "Health " + std::to_string(kind.hp) + "    Attack " + std::to_string(kind.force));
    EXPECT_NE(p->tCardLines[1]->text.find("Speed "), std::string::npos);
    EXPECT_EQ(p->tCardLines[2]->text, "Evolves into Raptorix");
    // The card is itself a button, so a touch on it is the first of the two ways to close it.
    Touch(p->bCard.Get());
    EXPECT_FALSE(p->card->ActiveInHierarchy());
    // A kind not met shows only its silhouette.
    Touch(p->entries[IndexOf(3)].Get());
    // The same card was filled for Zippet just before, so the empty first line also shows that the
    // old health and attack text was cleared.
    EXPECT_EQ(p->tCardName->text, "Not met yet");
    EXPECT_EQ(p->tCardLines[0]->text, "");
    // The silhouette is recognised here by its alpha alone, which is below 1.
    EXPECT_LT(p->iCard->color.a, 1.0f);
    // Its close button, in reach on the card, closes the card and leaves the collection open.
    ASSERT_TRUE(p->bCloseCard);
    EXPECT_EQ(ButtonOver(p->bCloseCard.Get()), p->bCloseCard.Get());
    Touch(p->bCloseCard.Get());
    EXPECT_FALSE(p->card->ActiveInHierarchy());
    EXPECT_TRUE(Dex()->ActiveInHierarchy());
}

} // namespace
