/*
 * Converts vectors to JSON arrays without a wrapping object and back again. Text that cannot be
 * read gives an empty vector and one logged error, while a JSON null gives an empty vector
 * silently.
 */
#include "GameUtils/Scripts/Utils/JsonUtilityArray.h"

#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Velmora::GameUtils::JsonUtilityArray;

// The equality lets whole vectors be compared, and the macro supplies the conversion to and from
// JSON.
struct Reward {
    std::string kind;
    int amount = 0;
    friend bool operator==(const Reward&, const Reward&) = default;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(Reward, kind, amount)
};

TEST(JsonUtilityArray, ToJsonWritesTheBareArray) {
    EXPECT_EQ(JsonUtilityArray::ToJson(std::vector<int>{1, 2, 3}), "[1,2,3]");
    EXPECT_EQ(JsonUtilityArray::ToJson(std::vector<int>{}), "[]");
    EXPECT_EQ(JsonUtilityArray::ToJson(std::vector<std::string>{"a", "b\"c"}), R"(["a","b\"c"])");
    // The keys come out in alphabetical order, not in the order of the fields, so "amount"
    // precedes "kind".
    EXPECT_EQ(JsonUtilityArray::ToJson(std::vector<Reward>{{"coin", 5}}), R"([{"amount":5,"kind":"coin"}])");
}

TEST(JsonUtilityArray, FromJsonReadsTheBareArray) {
    EXPECT_EQ(JsonUtilityArray::FromJson<int>("[4, 5, 6]"), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(JsonUtilityArray::FromJson<Reward>(R"([{"kind":"gem","amount":2},{"kind":"coin","amount":9}])"),
              (std::vector<Reward>{{"gem", 2}, {"coin", 9}}));
    EXPECT_TRUE(JsonUtilityArray::FromJson<int>("[]").empty());
}

TEST(JsonUtilityArray, RoundTripKeepsTheElements) {
    // Covers an empty text, a zero, a negative number and a character outside ASCII.
    const std::vector<Reward> rewards = {{"coin", 1}, {"", 0}, {"gem \u00e9", -3}};
    EXPECT_EQ(JsonUtilityArray::FromJson<Reward>(JsonUtilityArray::ToJson(rewards)), rewards);
}

TEST(JsonUtilityArray, NullReadsAsEmptyWithoutError) {
    Testing::LogCapture log;
    EXPECT_TRUE(JsonUtilityArray::FromJson<int>("null").empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST(JsonUtilityArray, UnreadableTextIsLoggedAndReadsAsEmpty) {
    // One bad element spoils the whole array, so the 1 before "two" is not kept. The last text
    // begins with a complete array, and what follows it must still cause a refusal.
    for (const std::string text :
         {"", "not json", "[1, 2", R"({"x":1})", R"([1,"two"])", "[1]}, \"more\":[2]"}) {
        SCOPED_TRACE(text);
        // A new capture for each text keeps the count of errors per text.
        Testing::LogCapture log;
        EXPECT_TRUE(JsonUtilityArray::FromJson<int>(text).empty());
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    }
}

} // namespace
