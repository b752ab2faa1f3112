// The editor's sounds when the output is switched on in the middle of a run that went by unheard: the
// engines pick up where the car is, and nothing that already happened is played again.
#include "game/build/editor/editor_gui_loop.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace game {
namespace {

/// The loudest sample rendered since `from`.
float PeakSince(const host::AudioOut& out, std::size_t from) {
    const std::vector<float>& samples = out.Captured();
    float peak = 0.0f;
    for (std::size_t i = from; i < samples.size(); ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

TEST(EditorSounds, OutputSwitchedOnMidRunPlaysTheEnginesAndReplaysNothing) {
    struct Case {
        const char* name;
        bool runToEnd; // a finished run would replay its fanfare and chimes; a driving car hums
    };
    for (const Case c : {Case{"driving", false}, Case{"finished", true}}) {
        test::EditorGuiLoop loop(1);
        host::AudioOut& out = loop.Stepper().GetAudio();
        ASSERT_EQ(out.GetMode(), host::AudioOut::Mode::Off) << "a screenless platform hears nothing";
        S1BuildEditorController& editor = loop.Controller();
        editor.LoadExampleCar();
        editor.Launch();
        if (c.runToEnd) {
            for (int i = 0; i < 60 * 60 && !editor.RunStatus().finished; ++i)
                loop.Frames(1);
            ASSERT_TRUE(editor.RunStatus().success) << c.name;
        } else {
            loop.Frames(150);
            ASSERT_FALSE(editor.RunStatus().finished) << c.name;
            ASSERT_GT(editor.RunStatus().checkpoints, 0) << c.name << ": a chime to replay";
        }
        ASSERT_TRUE(loop.Progress().SoundEnabled());

        out.SetMode(host::AudioOut::Mode::Render);
        loop.Frames(30);
        const float peak = PeakSince(out, 0);
        if (c.runToEnd)
            EXPECT_EQ(peak, 0.0f) << c.name << ": the run's end was heard again";
        else
            EXPECT_GT(peak, 0.01f) << c.name << ": the engines stayed silent";
    }
}

} // namespace
} // namespace game
