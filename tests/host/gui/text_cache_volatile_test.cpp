// Text that changes every frame: the cache and the device keep a bounded number of textures over a long
// run, while text that stays on screen is rendered once.
#include "host/gui/gui_fixture.hpp"
#include "host/gui/text_cache.hpp"
#include "host/sdl/sdl_platforms.hpp"
#include "host/sdl/sdl_render_device.hpp"

#include <gtest/gtest.h>
#include <string>

namespace host {
namespace {

TEST(TextCacheVolatileTest, AReadoutRunningTwoThousandFramesLeavesNoTextureBehind) {
    std::string error;
    auto platform = CreateHeadlessPlatform({480, 120}, error);
    ASSERT_TRUE(platform) << error;
    auto& device = dynamic_cast<SdlRenderDevice&>(platform->Device());
    testing::GuiRig rig(device);
    ASSERT_FALSE(rig.gui.FontError()) << *rig.gui.FontError();
    long frame = 0;
    rig.probe->onGui = [&](Gui& gui) {
        gui.Label({10, 10, 300, 24}, "S0 Flat  RUNNING  R: reset", gui.Skin().label);
        gui.Label({10, 40, 300, 24}, "frame " + std::to_string(frame), gui.Skin().label);
        gui.Label({10, 70, 300, 24}, "time " + std::to_string(frame / 2), gui.Skin().label);
    };
    std::size_t mostTextures = 0;
    for (; frame < 2000; ++frame) {
        rig.driver->RunFrame();
        device.Present();
        if (frame >= 100)
            mostTextures = std::max(mostTextures, device.TextureCount());
    }
    // One fixed label and two that change: three strings on screen, a few more ageing out.
    EXPECT_LE(mostTextures, 12u);
    EXPECT_EQ(rig.gui.TextRenderCount(), 1u + 2000u + 1000u) << "the fixed label is rendered once";
}

TEST(TextCacheVolatileTest, YoungStringsAgeOutAndStringsSeenInManyFramesStay) {
    std::string error;
    auto fonts = FontSet::Open(error);
    ASSERT_TRUE(fonts) << error;
    TextCache cache(*fonts);
    for (int frame = 0; frame < 2000; ++frame) {
        cache.NextFrame();
        cache.Get("grounded 2/2", 16, false, 0);
        cache.Get("pos " + std::to_string(frame), 16, false, 0);
        if (frame < 20)
            cache.Get("menu", 16, false, 0);
        EXPECT_LE(cache.Size(), 2u + TextCache::YoungLifetime + 2u) << "frame " << frame;
    }
    EXPECT_EQ(cache.KeptCount(), 2u) << "the fixed string and the one shown for 20 frames";
    const std::size_t renders = cache.RenderCount();
    cache.Get("menu", 16, false, 0);
    EXPECT_EQ(cache.RenderCount(), renders) << "a kept string stays after it leaves the screen";

    // Without frames being counted every string stays young, and at most MaxYoung are held.
    TextCache uncounted(*fonts);
    for (int i = 0; i < 1000; ++i)
        uncounted.Get(std::to_string(i), 16, false, 0);
    EXPECT_EQ(uncounted.Size(), TextCache::MaxYoung);
}

} // namespace
} // namespace host
