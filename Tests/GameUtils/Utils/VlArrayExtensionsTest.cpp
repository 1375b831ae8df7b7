/*
 * Tests vector helpers that shuffle, remove by index and drop disabled components. RandomSelf
 * shuffles the caller's vector and returns a reference to it; Random, RemoveAt and RemoveDisable
 * give back a separate vector. Generators are passed in with fixed seeds so that results can be
 * repeated and compared.
 */
#include "GameUtils/Scripts/Utils/VlArrayExtensions.h"

#include "Engine/Node.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<int> Sorted(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    return values;
}

TEST(VlArrayExtensions, RandomSelfShufflesInPlaceKeepingEveryElement) {
    const std::vector<int> original = {5, 1, 4, 1, 3, 9, 2, 6};
    std::vector<int> values = original;
    std::mt19937 generator(42);
    std::vector<int>& returned = VlArrayExtensions::RandomSelf(values, generator);
    EXPECT_EQ(&returned, &values);
    // Sorting both sides compares contents without regard to order and still counts duplicates,
    // such as the two ones.
    EXPECT_EQ(Sorted(values), Sorted(original));
}

TEST(VlArrayExtensions, RandomSelfIsRepeatableForOneSeedAndVariesAcrossSeeds) {
    // With twenty distinct values, a fair shuffle returns the original order once in 20! cases, so
    // the inequality checks below are meaningful.
    std::vector<int> original(20);
    for (int i = 0; i < 20; ++i)
        original[static_cast<std::size_t>(i)] = i;
    std::vector<int> first = original, second = original, other = original;
    std::mt19937 a(7), b(7), c(8);
    VlArrayExtensions::RandomSelf(first, a);
    VlArrayExtensions::RandomSelf(second, b);
    VlArrayExtensions::RandomSelf(other, c);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, original);
    EXPECT_NE(first, other);
}

TEST(VlArrayExtensions, RandomSelfLeavesShortArraysAndTheGeneratorAlone) {
    for (std::vector<int> values : {std::vector<int>{}, std::vector<int>{3}}) {
        const std::vector<int> original = values;
        std::mt19937 generator(1), untouched(1);
        VlArrayExtensions::RandomSelf(values, generator);
        EXPECT_EQ(values, original);
        // Comparing the engines compares their states: with fewer than two elements no random
        // number may be drawn, or later draws from the same generator would shift.
        EXPECT_EQ(generator, untouched);
    }
}

// Every ordering of three elements must come out about equally often: a shuffle that draws from the whole
// array at each step, or one that never leaves an element in place, fails this.
TEST(VlArrayExtensions, RandomSelfReachesEveryOrderingEvenly) {
    constexpr int trials = 27000; // 4500 expected per ordering; a biased shuffle gives 4000 or 5000
    std::map<std::vector<char>, int> counts;
    std::mt19937 generator(2024);
    for (int i = 0; i < trials; ++i) {
        std::vector<char> values = {'a', 'b', 'c'};
        // The returned reference is to the shuffled vector, which serves directly as the map key.
        ++counts[VlArrayExtensions::RandomSelf(values, generator)];
    }
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [ordering, count] : counts) {
        SCOPED_TRACE(std::string(ordering.begin(), ordering.end()));
        // 27000 / 6 = 4500, and the standard deviation of a count is about 61, so a margin of 300
        // is nearly five deviations wide yet still excludes 4000 and 5000.
        EXPECT_GT(count, 4200);
        EXPECT_LT(count, 4800);
    }
}

TEST(VlArrayExtensions, RandomReturnsAShuffledCopy) {
    const std::vector<std::string> original = {"a", "b", "c", "d", "e", "f", "g", "h"};
    std::mt19937 generator(3), sameSeed(3);
    const std::vector<std::string> copy = VlArrayExtensions::Random(original, generator);
    std::vector<std::string> expected = original;
    VlArrayExtensions::RandomSelf(expected, sameSeed);
    EXPECT_EQ(copy, expected);
    EXPECT_EQ(original, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h"}));

    // Without a generator argument the order cannot be predicted, so only the contents are
    // checked.
    const std::vector<std::string> systemSeeded = VlArrayExtensions::Random(original);
    EXPECT_TRUE(std::is_permutation(systemSeeded.begin(), systemSeeded.end(), original.begin()));
}

TEST(VlArrayExtensions, RemoveAt) {
    struct Case {
        std::size_t index;
        std::vector<int> expected;
    };
    const std::vector<int> values = {10, 20, 30};
    for (const Case& c : {Case{0, {20, 30}}, Case{1, {10, 30}}, Case{2, {10, 20}}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(VlArrayExtensions::RemoveAt(values, c.index), c.expected);
    }
    EXPECT_EQ(values, (std::vector<int>{10, 20, 30}));
}

TEST(VlArrayExtensions, RemoveAtPastTheEndLogsAndKeepsEverything) {
    Testing::LogCapture log;
    // Index 2 is the first invalid one for two elements; for an empty vector, 0 already is. Each
    // call logs one error and returns the input's contents.
    EXPECT_EQ(VlArrayExtensions::RemoveAt(std::vector<int>{1, 2}, 2), (std::vector<int>{1, 2}));
    EXPECT_TRUE(VlArrayExtensions::RemoveAt(std::vector<int>{}, 0).empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
}

struct Toggle : Engine::Component {
    ENGINE_COMPONENT(Toggle)
};

TEST(VlArrayExtensions, RemoveDisableKeepsEnabledComponentsInOrder) {
    Engine::Node node("Holder");
    Toggle* first = node.AddComponent<Toggle>();
    Toggle* off = node.AddComponent<Toggle>();
    Toggle* last = node.AddComponent<Toggle>();
    off->SetEnabled(false);
    node.SetActive(false); // an inactive node does not make its enabled components count as disabled
    // The result follows the order of the input, last before first, not the order in which the
    // components were added. The null entry is dropped along with the disabled one.
    EXPECT_EQ(VlArrayExtensions::RemoveDisable(std::vector<Toggle*>{last, off, nullptr, first}),
              (std::vector<Toggle*>{last, first}));
    EXPECT_TRUE(VlArrayExtensions::RemoveDisable(std::vector<Toggle*>{}).empty());
}

} // namespace
