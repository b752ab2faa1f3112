// The clipboard every scene reaches: the platform's own when it has one, else one in memory per run, so
// two headless runs never read each other's and a script never touches the desktop's.
#include "host/clipboard/clipboard.hpp"
#include "host/log/log.hpp"
#include "host/platform/null_platform.hpp"
#include "host/resources/resources.hpp"
#include "host/runtime/frame_stepper.hpp"
#include "host/runtime/scene_loader.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace host {
namespace {

/// A headless platform that says it reaches a system clipboard.
class ClipboardPlatform final : public Platform {
public:
    bool PollEvents(std::vector<InputEvent>&) override { return true; }
    RenderDevice& Device() override { return _device; }
    SizeInt DrawableSize() const override { return _device.OutputSize(); }
    float FrameSeconds() override { return 1.0f / 60.0f; }
    void PaceFrame(int) override {}
    void SetKeepAwake(bool) override {}
    bool IsHeadless() const override { return true; }
    Clipboard* SystemClipboard() override { return &clipboard; }

    MemoryClipboard clipboard;

private:
    DiscardingDevice _device{{640, 360}};
};

TEST(FrameStepperClipboard, ThePlatformsClipboardElseOneInMemoryForEachRun) {
    std::vector<std::string> lines;
    Log log = Log::Capturing(lines);
    Resources resources(std::vector<std::filesystem::path>{});
    SceneLoader scenes;

    NullPlatform headless;
    FrameStepper first(headless, scenes, log, resources);
    FrameStepper second(headless, scenes, log, resources);
    ASSERT_EQ(first.Services().clipboard, &first.GetClipboard());
    EXPECT_TRUE(first.GetClipboard().SetText("VT1.first"));
    EXPECT_EQ(first.GetClipboard().Text(), "VT1.first");
    EXPECT_EQ(second.GetClipboard().Text(), std::nullopt) << "each run keeps its own";

    ClipboardPlatform window;
    FrameStepper onWindow(window, scenes, log, resources);
    EXPECT_EQ(onWindow.Services().clipboard, &window.clipboard);
}

} // namespace
} // namespace host
