/*
 * Checks the two inputs to the choice between software and accelerated rendering: the renderer
 * name reported by GL and the VELMORA_RENDERER environment variable. Each test runs a table of
 * values, and the second changes the environment of the process as it goes.
 */
#include "Host/RendererChoice.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using Velmora::Host::RendererChoice;

TEST(RendererChoice, KnowsTheGlSoftwareRasterisers) {
    // Names match in any case and anywhere in the text. The radeonsi row also mentions LLVM, so
    // that word alone must not count as software. A null name is accepted and isn't software.
    struct Case {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI SWRAST", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", false},
        {"AMD Radeon RX 580 (radeonsi, polaris10, LLVM 15.0.6)", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RendererChoice::IsSoftwareRasteriser(c.renderer), c.software)
            << (c.renderer ? c.renderer : "null");
}

TEST(RendererChoice, TheEnvironmentForcesEitherRenderer) {
    struct Case {
        const char* value;
        RendererChoice::Kind kind;
    } cases[] = {
        {"software", RendererChoice::Kind::Software},       {"SOFTWARE", RendererChoice::Kind::Software},
        {"accelerated", RendererChoice::Kind::Accelerated}, {"", RendererChoice::Kind::Choose},
        {"gpu-please", RendererChoice::Kind::Choose},
    };
    for (const Case& c : cases) {
        // The last argument makes setenv replace the value left by the row before.
        setenv("VELMORA_RENDERER", c.value, 1);
        EXPECT_EQ(RendererChoice::Requested(), c.kind) << c.value;
    }
    // Removing the variable covers the unset case and keeps the last value from reaching later
    // tests in this process.
    unsetenv("VELMORA_RENDERER");
    EXPECT_EQ(RendererChoice::Requested(), RendererChoice::Kind::Choose);
}

} // namespace
