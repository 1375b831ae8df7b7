/*
 * Checks that the attribute types keep their constructor arguments in the right fields and fall
 * back to the expected defaults, and that the editor's list of custom debug entries starts empty.
 */
#include "GameUtils/Scripts/ConditionalAttribute/VlBoolShowAttribute.h"
#include "GameUtils/Scripts/ConditionalAttribute/VlEnumShowAttribute.h"
#include "GameUtils/Scripts/ConditionalAttribute/VlFlagShowAttribute.h"
#include "GameUtils/Scripts/ConditionalAttribute/VlPredicateShowAttribute.h"
#include "GameUtils/Scripts/ConditionalAttribute/VlReadOnlyAttribute.h"
#include "GameUtils/Scripts/ConditionalAttribute/VlSortingLayerSelectorAttribute.h"
#include "GameUtils/Scripts/ConditionalAttribute/VlTagSelectorAttribute.h"
#include "GameUtils/Scripts/Utils/VLEditorUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

// The values are separate bits, so the flag test can tell an enumerator's number from its
// position.
enum class Bonus { Evolve = 1, Switch = 2, Destroy = 4 };

TEST(InspectorAttributes, KeepTheirArguments) {
    // Both flags are the opposite of their defaults, so neither can match by accident. With the
    // field name alone, the attribute shows on true and is not read-only.
    const VlBoolShowAttribute boolShow("useTimer", true, false);
    EXPECT_EQ(boolShow.ConditionalSourceField, "useTimer");
    EXPECT_TRUE(boolShow.IsReadOnly);
    EXPECT_FALSE(boolShow.ShowWhenEqualToValue);
    EXPECT_TRUE(VlBoolShowAttribute("useTimer").ShowWhenEqualToValue);
    EXPECT_FALSE(VlBoolShowAttribute("useTimer").IsReadOnly);

    const VlEnumShowAttribute enumShow("kind", false, "Evolve", std::string("Destroy"));
    EXPECT_EQ(enumShow.ShowWhenEqualToValues, (std::vector<std::string>{"Evolve", "Destroy"}));
    EXPECT_TRUE(VlEnumShowAttribute("kind").ShowWhenEqualToValues.empty());

    // Enumerators and plain integers may be mixed. Each becomes its number, in the order given:
    // Switch is 2, Destroy is 4, and 8 stays 8.
    const VlFlagShowAttribute flagShow("bonuses", true, Bonus::Switch, Bonus::Destroy, 8);
    EXPECT_EQ(flagShow.ShowWhenEqualToValues, (std::vector<int>{2, 4, 8}));
    EXPECT_TRUE(flagShow.IsReadOnly);

    const VlPredicateShowAttribute predicate("HasSound", true);
    EXPECT_EQ(predicate.Predicate, "HasSound");
    EXPECT_TRUE(predicate.IsReadOnly);

    EXPECT_FALSE(VlTagSelectorAttribute{}.UseDefaultTagFieldDrawer);
    static_assert(std::is_empty_v<VlReadOnlyAttribute> && std::is_empty_v<VlSortingLayerSelectorAttribute>);
}

TEST(VLEditorUtils, DebugWindowDataStartsEmpty) {
    // The list is shared by the whole process, so this holds only while nothing run earlier has
    // added an entry.
    EXPECT_TRUE(Velmora::GameUtils::VLEditorUtils::debugWindowCustomDatas.empty());
}

} // namespace
