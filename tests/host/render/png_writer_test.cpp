// Screenshots written by the game's PNG encoder read back pixel for pixel, opaque or not.
#include "host/render/image_io.hpp"
#include "host/render/png_writer.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace host {
namespace {

// Rows are filled top first, four bytes a pixel. In a 97-pixel-wide opaque image, pixel (1, 0) is
// 40, 255 / 97 = 2, 7919 % 251 = 138 and 255.
Image Pattern(int width, int height, bool opaque) {
    Image image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Flat bands, a gradient and noise, so both filters and the compressor see real work.
            const int noise = (x * 7919 + y * 104729) % 251;
            image.rgba.insert(image.rgba.end(),
                              {static_cast<std::uint8_t>(y < height / 2 ? 40 : noise),
                               static_cast<std::uint8_t>(x * 255 / width), static_cast<std::uint8_t>(noise),
                               static_cast<std::uint8_t>(opaque ? 255 : (x + y) % 256)});
        }
    return image;
}

TEST(PngWriterTest, FramesReadBackExactly) {
    for (const bool opaque : {true, false}) {
        // At 97x41 the alpha version's x + y peaks at 136, so none of its pixels is opaque.
        const Image image = Pattern(97, 41, opaque);
        const auto file = std::filesystem::path(::testing::TempDir()) /
                          ("png_writer_" + std::string(opaque ? "opaque" : "alpha") + ".png");
        ASSERT_TRUE(SaveImagePng(image, file));
        const auto texture = LoadImageTexture(file, "Read");
        ASSERT_TRUE(texture);
        // The sizes must match before the rows are compared, because the offsets below are
        // computed from the source image alone.
        ASSERT_EQ(texture->Width(), image.width);
        ASSERT_EQ(texture->Height(), image.height);
        // Textures keep the bottom row first.
        for (int y = 0; y < image.height; ++y) {
            // Image row 0 is compared with texture row 40, and row 40 with row 0. A mismatch
            // leaves the test before the remove, so the file stays behind.
            const auto* expected = &image.rgba[static_cast<std::size_t>(y) * image.width * 4];
            const auto* actual =
                &texture->Pixels()[static_cast<std::size_t>(image.height - 1 - y) * image.width * 4];
            ASSERT_TRUE(std::equal(expected, expected + image.width * 4, actual))
                << (opaque ? "opaque" : "with alpha") << ", row " << y;
        }
        std::filesystem::remove(file);
    }
}

TEST(PngWriterTest, MalformedImagesAndUnwritablePathsFail) {
    // A 4x4 image needs 64 bytes and this one has 10, so the encoder has to check the length
    // before reading pixels.
    Image wrongSize{4, 4, std::vector<std::uint8_t>(10, 0)};
    EXPECT_TRUE(EncodePng(wrongSize).empty());
    EXPECT_TRUE(EncodePng(Image{}).empty());
    const Image good = Pattern(4, 4, true);
    // The image itself is valid, so the missing folder is the sole reason to fail; WritePng must
    // report it and not create the folder.
    EXPECT_FALSE(WritePng(good, std::filesystem::path(::testing::TempDir()) / "no_such_folder" / "x.png"));
}

} // namespace
} // namespace host
