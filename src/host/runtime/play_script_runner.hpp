// Plays a script on the frame stepper: each command becomes input at the frames it covers, and the
// frames run drawn, at the stepper's fixed headless frame time.
#pragma once

#include "host/runtime/frame_stepper.hpp"
#include "host/runtime/play_script.hpp"

#include <ostream>

namespace host {

class PlayScriptRunner {
public:
    /// Exit codes of a scripted run.
    static constexpr int Finished = 0;
    static constexpr int Failed = 1;      // a file could not be written
    static constexpr int NotOnScreen = 3; // a press or expect found nothing, or an absent text showed

    /// The stepper must have its first scene started; the runner feeds it input through its own script.
    explicit PlayScriptRunner(FrameStepper& stepper);

    /// Draws the scene's first frame, then follows the commands in order; the run ends after the last
    /// one. Problems are written to `err` naming the script line.
    int Run(const PlayScript& script, std::ostream& err);

private:
    void Frames(int count);
    void QueueTap(Vec2 at, bool touch);
    void QueueDrag(Vec2 from, Vec2 to, int frames, bool touch);
    void QueuePinch(Vec2 centre, float from, float to, int frames);
    Vec2 ToScreen(Vec2 guiPoint) const;
    void ListShownTexts(std::ostream& err) const;

    FrameStepper& _stepper;
    InputScript _input;
    std::int64_t _nextFinger = 1;
    // The game was closed (or asked to stop) during the script: the rest of it is not run.
    bool _closed = false;
};

/// The last paint pass as a JSON list of its elements (kind, text, rect, style).
std::string GuiRecordsJson(std::span<const GuiDrawRecord> records);

} // namespace host
