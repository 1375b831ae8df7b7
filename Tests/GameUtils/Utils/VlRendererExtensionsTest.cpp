/*
 * Checks reading and writing of opacity and colour on a mesh renderer with two material slots. The
 * fixture builds a fresh node for each test and gives the slots different colours and opacities,
 * so a write that reaches only one slot, or a read from the wrong one, shows up.
 */
#include "GameUtils/Scripts/Utils/VlRendererExtensions.h"

#include "Engine/Node.h"

#include <gtest/gtest.h>

namespace {

class VlRendererExtensionsTest : public ::testing::Test {
protected:
    VlRendererExtensionsTest() {
        renderer = node.AddComponent<Engine::MeshRenderer>();
        renderer->materials = {{Engine::Color(1, 0, 0, 0.25f)}, {Engine::Color(0, 1, 0, 1)}};
    }

    Engine::Node node{"Tile"};
    Engine::MeshRenderer* renderer;
};

TEST_F(VlRendererExtensionsTest, GetOpacityReadsTheFirstMaterial) {
    EXPECT_FLOAT_EQ(VlRendererExtensions::GetOpacity(*renderer), 0.25f);
    // An empty material list reads as opacity 0.
    renderer->materials.clear();
    EXPECT_FLOAT_EQ(VlRendererExtensions::GetOpacity(*renderer), 0.0f);
}

TEST_F(VlRendererExtensionsTest, SetOpacityKeepsEachMaterialsColour) {
    // Only alpha changes: 0.25 and 1 both become 0.5, while the red and the green stay.
    VlRendererExtensions::SetOpacity(*renderer, 0.5f);
    EXPECT_EQ(renderer->materials[0].color, Engine::Color(1, 0, 0, 0.5f));
    EXPECT_EQ(renderer->materials[1].color, Engine::Color(0, 1, 0, 0.5f));
}

TEST_F(VlRendererExtensionsTest, SetColorAndChangeAllMaterialReachEverySlot) {
    VlRendererExtensions::SetColor(*renderer, Engine::Color(0, 0, 1, 0.75f));
    for (const Engine::Material& material : renderer->materials)
        EXPECT_EQ(material.color, Engine::Color(0, 0, 1, 0.75f));

    VlRendererExtensions::ChangeAllMaterial(*renderer, Engine::Material{Engine::Color(0.5f, 0.5f, 0.5f, 1)});
    // The number of slots must stay 2, or the loop below could pass over a shortened list.
    ASSERT_EQ(renderer->materials.size(), 2u);
    for (const Engine::Material& material : renderer->materials)
        EXPECT_EQ(material.color, Engine::Color(0.5f, 0.5f, 0.5f, 1));
}

} // namespace
