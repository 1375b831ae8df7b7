/*
 * Checks the texture and sprite copying helpers and the colour replacement against one small
 * picture of 3 by 2 pixels. Each test builds its own picture through Picture(), so a write in one
 * test can't reach another. The texture tests compare whole pixel arrays or single pixels, while
 * the sprite tests check the rectangle and pivot of the copy and the null result when there is no
 * texture to copy.
 */
#include "GameUtils/Scripts/Utils/VlSpriteExtensions.h"
#include "GameUtils/Scripts/Utils/VlTexture2DExtensions.h"

#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const Engine::Color red(1, 0, 0, 1), blue(0, 0, 1, 1), green(0, 1, 0, 1);

// Holds near misses for the colour tests: (2, 0) is red with alpha 51/255 and (0, 1) is red at
// 254/255, so only (0, 0) and (1, 1) equal red exactly.
std::shared_ptr<Engine::Texture> Picture() {
    auto texture = std::make_shared<Engine::Texture>(3, 2);
    texture->SetPixel(0, 0, red);
    texture->SetPixel(1, 0, blue);
    texture->SetPixel(2, 0, Engine::Color(1, 0, 0, 51 / 255.0f));
    texture->SetPixel(0, 1, Engine::Color(254 / 255.0f, 0, 0, 1));
    texture->SetPixel(1, 1, red);
    texture->SetPixel(2, 1, Engine::Color(51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 1));
    return texture;
}

TEST(VlTexture2DExtensions, DuplicateCopiesThePixelsIntoANewTexture) {
    const auto original = Picture();
    const auto copy = VlTexture2DExtensions::Duplicate(*original);
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->Width(), 3);
    EXPECT_EQ(copy->Height(), 2);
    EXPECT_EQ(copy->Pixels(), original->Pixels());
    // Equal arrays would not show shared storage, so the copy is changed and the original read
    // again.
    copy->SetPixel(0, 0, green);
    EXPECT_EQ(original->GetPixel(0, 0), red);
}

TEST(VlTexture2DExtensions, DuplicateReadableReadsBackThePixelsThroughARenderTarget) {
    auto original = Picture();
    original->SetPixel(2, 1, Engine::Color(0.2f, 0.4f, 0.6f, 0.3f)); // translucent: must not be blended
    const auto copy = VlTexture2DExtensions::DuplicateReadable(*original);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->Width(), 3);
    EXPECT_EQ(copy->Height(), 2);
    EXPECT_EQ(copy->Pixels(), original->Pixels());

    // A texture of zero size still gives an object, not null.
    const auto empty = VlTexture2DExtensions::DuplicateReadable(Engine::Texture(0, 0));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Width(), 0);
}

TEST(VlTexture2DExtensions, ReplaceColorChangesOnlyEqualPixels) {
    const auto texture = Picture();
    VlTexture2DExtensions::ReplaceColor(*texture, red, green);
    EXPECT_EQ(texture->GetPixel(0, 0), green);
    EXPECT_EQ(texture->GetPixel(1, 1), green);
    EXPECT_EQ(texture->GetPixel(1, 0), blue);
    EXPECT_EQ(texture->GetPixel(2, 0), Engine::Color(1, 0, 0, 51 / 255.0f));  // alpha differs
    EXPECT_EQ(texture->GetPixel(0, 1), Engine::Color(254 / 255.0f, 0, 0, 1)); // one step off

    const Engine::Color muted(51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 1);
    // The new colour's alpha is written too, so an opaque pixel becomes fully transparent.
    VlTexture2DExtensions::ReplaceColor(*texture, muted, Engine::Color(0, 0, 0, 0));
    EXPECT_EQ(texture->GetPixel(2, 1), Engine::Color(0, 0, 0, 0));
}

TEST(VlSpriteExtensions, DuplicateCoversAWholeTextureCopyFromItsCentre) {
    const auto texture = Picture();
    // The source shows a part of the texture with a corner pivot, so a copy that merely carried
    // these over would fail the checks for size 3 by 2 and pivot 0.5.
    const Engine::Sprite sprite(texture, 1, 0, 2, 1, 0, 1);
    const auto copy = VlSpriteExtensions::Duplicate(sprite);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetTexture(), texture);
    EXPECT_EQ(copy->GetTexture()->Pixels(), texture->Pixels());
    EXPECT_FLOAT_EQ(copy->X(), 0);
    EXPECT_FLOAT_EQ(copy->Y(), 0);
    EXPECT_FLOAT_EQ(copy->Width(), 3);
    EXPECT_FLOAT_EQ(copy->Height(), 2);
    EXPECT_FLOAT_EQ(copy->PivotX(), 0.5f);
    EXPECT_FLOAT_EQ(copy->PivotY(), 0.5f);
}

TEST(VlSpriteExtensions, DuplicateOfASpriteWithoutTextureIsLoggedAndNull) {
    Testing::LogCapture log;
    EXPECT_EQ(VlSpriteExtensions::Duplicate(Engine::Sprite(nullptr, 0, 0, 1, 1)), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
}

} // namespace
