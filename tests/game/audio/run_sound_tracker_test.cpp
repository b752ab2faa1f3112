// The run's sounds from frame pairs: engines only while the car drives, a chime per checkpoint, the end's
// sound once, a thump only on a hard landing, and nothing replayed by a restart.
#include "game/audio/run_sound_tracker.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game {
namespace {

/// Writes down every cue as a word, engines as "engines N".
class Recorder final : public AudioCues {
public:
    // Keeps the latest count alone and writes no word, so a call on every frame leaves `heard`
    // untouched.
    void SetEngines(int count, float, float) override { engines = count; }
    void Impact(float speed) override {
        // The cast cuts the fraction off: a landing at 4.5 reads "impact 4".
        heard.push_back("impact " + std::to_string(static_cast<int>(speed)));
    }
    void Checkpoint(int index) override { heard.push_back("checkpoint " + std::to_string(index)); }
    void Finish(int stars) override { heard.push_back("finish " + std::to_string(stars)); }
    void Failure() override { heard.push_back("failure"); }
    void Ui(UiSound) override { heard.push_back("ui"); }

    // Starts at a count no case expects, so a tracker that never calls SetEngines fails even where
    // 0 is wanted.
    int engines = -1;
    std::vector<std::string> heard;
};

// The vehicle value tells runs apart: the restart case passes from 1 to 2 and expects the
// checkpoint chimes to count from 0 again.
RunSoundSample Driving(std::uintptr_t vehicle, std::int32_t checkpoints = 0) {
    RunSoundSample s;
    s.vehicle = vehicle;
    s.driving = true;
    s.engines = 2;
    s.groundedWheels = 2;
    s.checkpoints = checkpoints;
    return s;
}

TEST(RunSoundTracker, SoundsFollowTheRunFrameByFrame) {
    struct Case {
        const char* name;
        std::vector<RunSoundSample> frames;
        std::vector<std::string> heard;
        int engines; // after the last frame
    };
    RunSoundSample paused = Driving(1);
    paused.driving = false;
    RunSoundSample won = Driving(1, 3);
    won.driving = false;
    won.finished = true;
    won.success = true;
    won.stars = 2;
    // Keeps the three checkpoints of `won`. In the failure case the count jumps from 0 to 3 on the
    // frame that ends the run, so three chimes are expected before the failure sound.
    RunSoundSample lost = won;
    lost.success = false;
    // The thump is due on the next frame with wheels down, at the speed of the airborne one before
    // it: -4.5 gives "impact 4", while the -1.0 of `settling` has to stay silent.
    RunSoundSample falling = Driving(1);
    falling.groundedWheels = 0;
    falling.verticalVelocity = -4.5f;
    RunSoundSample settling = falling;
    settling.verticalVelocity = -1.0f;
    const std::vector<Case> cases = {
        {"no run", {RunSoundSample{}}, {}, 0},
        {"launch idles", {RunSoundSample{}, Driving(1)}, {}, 2},
        {"pause silences", {Driving(1), paused}, {}, 0},
        {"two checkpoints in one frame", {Driving(1), Driving(1, 2)}, {"checkpoint 0", "checkpoint 1"}, 2},
        {"finish once",
         {Driving(1, 3), won, won},
         {"checkpoint 0", "checkpoint 1", "checkpoint 2", "finish 2"},
         0},
        {"failure once",
         {Driving(1), lost, lost},
         {"checkpoint 0", "checkpoint 1", "checkpoint 2", "failure"},
         0},
        {"hard landing", {Driving(1), falling, Driving(1)}, {"impact 4"}, 2},
        {"gentle landing", {Driving(1), settling, Driving(1)}, {}, 2},
        {"restart replays nothing",
         {Driving(1, 2), Driving(2, 0), Driving(2, 1)},
         {"checkpoint 0", "checkpoint 1", "checkpoint 0"},
         2},
        {"back to editing", {Driving(1, 1), RunSoundSample{}}, {"checkpoint 0"}, 0},
    };
    for (const Case& c : cases) {
        // The tracker carries state from frame to frame, so each case gets a fresh one and starts
        // with no history.
        RunSoundTracker tracker;
        Recorder cues;
        for (const RunSoundSample& frame : c.frames)
            tracker.Update(frame, cues);
        EXPECT_EQ(cues.heard, c.heard) << c.name;
        EXPECT_EQ(cues.engines, c.engines) << c.name;
    }
}

} // namespace
} // namespace game
