// Scripted play: a text of one command a line that plays the game as a person would, for tests, CI and
// anyone reproducing a bug. Coordinates are GUI pixels, origin top left, as in screenshots.
#pragma once

#include "host/input/input_event.hpp"
#include "host/math/vec2.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct PlayCommand {
    enum class Kind : std::uint8_t {
        Wait,       // count frames
        Tap,        // mouse down at a, up a frame later
        Drag,       // mouse down at a, `count` frames of moves to b, up at b
        TouchTap,   // the same with a finger
        TouchDrag,  //
        Pinch,      // two fingers about a, their distance from `from` to `to` over `count` frames
        Wheel,      // `from` notches at the pointer
        KeyPress,   // key down, up a frame later
        FocusLost,  // the window loses the focus, as when the player switches away or minimises
        Press,      // down and up at the centre of the topmost element showing exactly `text`
        Expect,     // some element of the last GUI pass shows a text containing `text`
        Absent,     // no element of the last GUI pass shows a text containing `text`
        Screenshot, // the next frame, drawn into the PNG file `text`
        Dump,       // the last GUI pass as JSON into the file `text`
    };
    Kind kind = Kind::Wait;
    int line = 0; // 1-based line of the script
    Vec2 a;
    Vec2 b;
    float from = 0.0f;
    float to = 0.0f;
    int count = 0;
    Key key = Key::Unknown;
    std::string text;
};

struct PlayScript {
    std::vector<PlayCommand> commands;
};

struct PlayScriptParse {
    std::optional<PlayScript> script;
    std::string error; // "line N: reason" when the text is not a script
};

/// Parses a script text; `#` starts a comment, blank lines are skipped. The text of `press`, `expect`
/// and `absent` is the rest of the line after one space, verbatim.
PlayScriptParse ParsePlayScript(std::string_view text);

/// A key by its script name: a letter, a digit, or Escape, Return, Space, Backspace, Tab, Left, Right,
/// Up, Down, Delete (any case). Unknown for anything else.
Key KeyFromName(std::string_view name);

} // namespace host
