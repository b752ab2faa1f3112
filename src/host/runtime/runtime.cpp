// The paced loop around the frame stepper, with the last frame's screenshot.
#include "host/runtime/runtime.hpp"

#include "host/render/image_io.hpp"

namespace host {

int Runtime::Run(long frames, const std::filesystem::path& screenshot) {
    bool open = true;
    while (open && (frames <= 0 || _stepper.FrameIndex() < frames)) {
        // Decided before the frame runs, since stepping moves the index on: with frames = 3, the
        // frame at index 2 is the last and the only one captured. With frames at zero or less no
        // frame is last, so nothing is captured.
        const bool last = frames > 0 && _stepper.FrameIndex() + 1 == frames;
        Image image;
        open = RunFrame(last && !screenshot.empty() ? &image : nullptr);
        if (last && !screenshot.empty() && (image.width == 0 || !SaveImagePng(image, screenshot))) {
            _stepper.GetLog().Error("Could not write the screenshot " + screenshot.string() + ".");
            return 1;
        }
        _stepper.GetPlatform().PaceFrame(_stepper.GetScreen().TargetFrameRate());
    }
    return 0;
}

} // namespace host
