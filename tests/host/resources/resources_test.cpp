// Optional pictures by name: found as PNG or JPEG in the resource folders, absent or unsafe names give none.
#include "host/render/image_io.hpp"
#include "host/resources/resources.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace host {
namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test: ctest runs the tests of this file side by side.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root =
            std::filesystem::path(::testing::TempDir()) / ("vantorel-resources-" + std::string(info->name()));
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        std::filesystem::create_directories(root / "first");
        std::filesystem::create_directories(root / "second");
    }
    /// A 2 × 1 picture: red on the left, blue on the right (files store the top row first).
    void WritePicture(const std::filesystem::path& file) {
        Image image;
        image.width = 2;
        image.height = 1;
        image.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
        ASSERT_TRUE(SaveImagePng(image, file));
    }
    std::filesystem::path root;
};

TEST_F(ResourcesTest, FindsAPictureInTheFirstFolderThatHasIt) {
    WritePicture(root / "second" / "WorkshopBackdrop.png");
    Resources resources({root / "first", root / "second"});
    const auto sprite = resources.LoadSprite("WorkshopBackdrop");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture->Width(), 2);
    EXPECT_EQ(sprite->texture->GetPixel(0, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(sprite->texture->GetPixel(1, 0), (Color{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(sprite->WorldSize().x, 0.02f);                         // 100 pixels per unit
    EXPECT_EQ(resources.LoadTexture("WorkshopBackdrop"), sprite->texture); // cached
}

TEST_F(ResourcesTest, AbsentUnreadableAndUnsafeNamesGiveNone) {
    std::ofstream(root / "first" / "Broken.png") << "not a picture";
    WritePicture(root / "Outside.png");
    Resources resources({root / "first"});
    EXPECT_FALSE(resources.LoadTexture("Missing"));
    EXPECT_FALSE(resources.LoadTexture("Broken"));
    EXPECT_FALSE(resources.LoadTexture("../Outside"));
    EXPECT_FALSE(resources.LoadTexture(root.string() + "/Outside"));
    EXPECT_FALSE(resources.LoadTexture(""));
}

} // namespace
} // namespace host
