// Textures filled from a canvas of colours: row 0 at the bottom, bytes rounded, wrong sizes refused.
#include "host/render/texture2d.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace host {
namespace {

// Marks two opposite corners of an otherwise clear canvas and reads them back as raw bytes; the
// refusals then run on the same texture, so its first byte shows whether the accepted fill
// survived.
TEST(Texture2D, SetPixelsFillsRowMajorFromTheBottomAndRefusesAMismatchedCanvas) {
    Texture2D texture(3, 2, "Canvas");
    std::vector<Color> canvas(6, Color{0.0f, 0.0f, 0.0f, 0.0f});
    canvas[0] = {1.0f, 0.0f, 0.0f, 1.0f};          // (0, 0): bottom left
    canvas[1 * 3 + 2] = {0.0f, 0.5f, 1.0f, 0.25f}; // (2, 1): top right
    const std::uint64_t before = texture.Version();
    ASSERT_TRUE(texture.SetPixels(canvas));
    EXPECT_EQ(texture.Pixels()[0], 255);
    EXPECT_EQ(texture.Pixels()[3], 255);
    // Four bytes per texel, red first and alpha last: texel 5 starts at byte 20.
    const std::size_t topRight = (1 * 3 + 2) * 4;
    // 0.5 × 255 = 127.5 becomes 128, and the alpha below, 63.75, becomes 64; truncating would give
    // 127 and 63.
    EXPECT_EQ(texture.Pixels()[topRight + 1], 128);
    EXPECT_EQ(texture.Pixels()[topRight + 2], 255);
    EXPECT_EQ(texture.Pixels()[topRight + 3], 64);
    EXPECT_EQ(texture.GetPixel(1, 0), (Color{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(texture.Version(), before) << "the upload waits for Apply, as with SetPixel";

    // Five colours are left for six texels.
    canvas.pop_back();
    EXPECT_FALSE(texture.SetPixels(canvas));
    EXPECT_EQ(texture.Pixels()[0], 255) << "a refused canvas changes nothing";
    EXPECT_FALSE(texture.SetPixels({}));
}

} // namespace
} // namespace host
