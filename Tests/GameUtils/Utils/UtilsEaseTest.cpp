/*
 * Checks the easing functions against worked values, at their end points and by the symmetries
 * that tie the three families together. The tables hold function pointers, and the same index
 * means the same power in each table, which the symmetry test relies on.
 */
#include "GameUtils/Scripts/Utils/UtilsEase.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

using Velmora::GameUtils::UtilsEase;

// Fails the build if a float argument gives back a wider type such as double.
static_assert(std::is_same_v<decltype(UtilsEase::InOutQuint(0.5f)), float>);

struct Curve {
    const char* name;
    float (*ease)(float);
};

// Keep the three tables in the same order and of equal length. The symmetry test runs over this
// one and uses its index in the other two.
const std::vector<Curve> inCurves = {{"InQuad", UtilsEase::InQuad},
                                     {"InCubic", UtilsEase::InCubic},
                                     {"InQuart", UtilsEase::InQuart},
                                     {"InQuint", UtilsEase::InQuint}};
const std::vector<Curve> outCurves = {{"OutQuad", UtilsEase::OutQuad},
                                      {"OutCubic", UtilsEase::OutCubic},
                                      {"OutQuart", UtilsEase::OutQuart},
                                      {"OutQuint", UtilsEase::OutQuint}};
const std::vector<Curve> inOutCurves = {{"InOutQuad", UtilsEase::InOutQuad},
                                        {"InOutCubic", UtilsEase::InOutCubic},
                                        {"InOutQuart", UtilsEase::InOutQuart},
                                        {"InOutQuint", UtilsEase::InOutQuint}};

TEST(UtilsEase, KnownValues) {
    struct Case {
        const char* name;
        float (*ease)(float);
        float t;
        float expected;
    };
    // The inputs are fractions that a float holds exactly. For example, OutQuad(0.25) = 1 - 0.75 *
    // 0.75 = 0.4375, and InOutQuad(0.75) = 1 - 2 * 0.25 * 0.25 = 0.875.
    const std::vector<Case> cases = {
        {"InQuad", UtilsEase::InQuad, 0.25f, 0.0625f},
        {"OutQuad", UtilsEase::OutQuad, 0.25f, 0.4375f},
        {"InOutQuad", UtilsEase::InOutQuad, 0.25f, 0.125f},
        {"InOutQuad", UtilsEase::InOutQuad, 0.5f, 0.5f},
        {"InOutQuad", UtilsEase::InOutQuad, 0.75f, 0.875f},
        {"InCubic", UtilsEase::InCubic, 0.5f, 0.125f},
        {"OutCubic", UtilsEase::OutCubic, 0.0f, 0.0f},
        {"OutCubic", UtilsEase::OutCubic, 0.5f, 0.875f},
        {"InOutCubic", UtilsEase::InOutCubic, 0.25f, 0.0625f},
        {"InOutCubic", UtilsEase::InOutCubic, 0.75f, 0.9375f},
        {"InQuart", UtilsEase::InQuart, 0.5f, 0.0625f},
        {"OutQuart", UtilsEase::OutQuart, 0.5f, 0.9375f},
        {"InOutQuart", UtilsEase::InOutQuart, 0.25f, 0.03125f},
        {"InOutQuart", UtilsEase::InOutQuart, 0.75f, 0.96875f},
        {"InQuint", UtilsEase::InQuint, 0.5f, 0.03125f},
        {"OutQuint", UtilsEase::OutQuint, 0.5f, 0.96875f},
        {"InOutQuint", UtilsEase::InOutQuint, 0.25f, 0.015625f},
        {"InOutQuint", UtilsEase::InOutQuint, 0.75f, 0.984375f},
        {"InOutQuint", UtilsEase::InOutQuint, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "(" + std::to_string(c.t) + ")");
        EXPECT_FLOAT_EQ(c.ease(c.t), c.expected);
    }
}

TEST(UtilsEase, EveryCurveRunsFromZeroToOne) {
    for (const auto* group : {&inCurves, &outCurves, &inOutCurves})
        for (const Curve& curve : *group) {
            SCOPED_TRACE(curve.name);
            EXPECT_FLOAT_EQ(curve.ease(0.0f), 0.0f);
            EXPECT_FLOAT_EQ(curve.ease(1.0f), 1.0f);
        }
}

// Out is In mirrored, InOut is point-symmetric about (0.5, 0.5) and has no jump where its halves meet.
TEST(UtilsEase, CurvesKeepTheirSymmetries) {
    for (std::size_t i = 0; i < inCurves.size(); ++i) {
        SCOPED_TRACE(inOutCurves[i].name);
        // The step of 1/16 is exact in a float, so t reaches 1.0 itself and the end point is
        // tested. A step such as 0.1 would drift.
        for (float t = 0.0f; t <= 1.0f; t += 0.0625f) {
            EXPECT_NEAR(outCurves[i].ease(t), 1.0f - inCurves[i].ease(1.0f - t), 1e-6f) << "t = " << t;
            // For InOutQuad at 0.25 this is 0.125 + 0.875 = 1.
            EXPECT_NEAR(inOutCurves[i].ease(t) + inOutCurves[i].ease(1.0f - t), 1.0f, 1e-6f) << "t = " << t;
        }
        // Just below the seam the value may differ a little from 0.5: the steepest curve,
        // InOutQuint, has slope 5 there, so 0.0001 in t makes about 0.0005, within the tolerance.
        EXPECT_NEAR(inOutCurves[i].ease(0.4999f), 0.5f, 1e-3f);
        EXPECT_NEAR(inOutCurves[i].ease(0.5f), 0.5f, 1e-6f);
    }
}

} // namespace
