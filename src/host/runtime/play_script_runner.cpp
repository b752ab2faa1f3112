// Scripted play: commands turned into the input of the frames they cover.
#include "host/runtime/play_script_runner.hpp"

#include "host/gui/gui_record_lookup.hpp"
#include "host/json/json_object_writer.hpp"
#include "host/render/image_io.hpp"

#include <cstdio>
#include <fstream>
#include <string>

namespace host {

namespace {

// The names end up both in the JSON dump and in the list of shown texts. A value outside the
// enumerators falls through to "box".
const char* KindName(GuiElementKind kind) {
    switch (kind) {
    case GuiElementKind::Box:
        return "box";
    case GuiElementKind::Label:
        return "label";
    case GuiElementKind::Button:
        return "button";
    case GuiElementKind::Texture:
        return "texture";
    }
    return "box";
}

// Callers put no quotes around the result, unlike for the kind and the colour, so the writer has
// to return a complete JSON string, quotes included.
void AppendJsonString(std::string& out, std::string_view text) {
    out += JsonObjectWriter::Write(text);
}

void AppendNumber(std::string& out, float value) {
    char text[32];
    // Two decimals are always written, so 12.5 becomes 12.50. The buffer size passed here keeps a
    // very large value from writing past the end.
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    out += text;
}

void AppendRect(std::string& out, const Rect& r) {
    out += "{\"x\":";
    AppendNumber(out, r.x);
    out += ",\"y\":";
    AppendNumber(out, r.y);
    out += ",\"width\":";
    AppendNumber(out, r.width);
    out += ",\"height\":";
    AppendNumber(out, r.height);
    out += "}";
}

/// How the text was set, when it was drawn: its block, the room it had, its lines and its look.
void AppendTextLayout(std::string& out, const GuiDrawRecord& r) {
    // An element with no laid-out lines gets none of the fields below, so a reader of the dump
    // must treat them as optional as a group.
    if (r.lines.empty())
        return;
    out += ",\"textRect\":";
    AppendRect(out, r.textRect);
    out += ",\"contentRect\":";
    AppendRect(out, r.contentRect);
    out += ",\"lines\":[";
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        if (i > 0)
            out += ",";
        AppendJsonString(out, r.lines[i]);
    }
    char colour[16];
    // Red, green, blue, then alpha, two hex digits each: opaque white is #FFFFFFFF. That is nine
    // characters and the terminator, within the sixteen.
    std::snprintf(colour, sizeof colour, "#%02X%02X%02X%02X", ToByte(r.textColor.r), ToByte(r.textColor.g),
                  ToByte(r.textColor.b), ToByte(r.textColor.a));
    out += "],\"textColor\":\"";
    out += colour;
    out += "\",\"fontSize\":";
    out += std::to_string(r.fontSize);
    out += ",\"clips\":";
    out += r.clips ? "true" : "false";
}

} // namespace

std::string GuiRecordsJson(std::span<const GuiDrawRecord> records) {
    std::string out = "[";
    for (std::size_t i = 0; i < records.size(); ++i) {
        const GuiDrawRecord& r = records[i];
        // The separator goes before each record, so the last one leaves no trailing comma, and an
        // empty list still closes as a valid array.
        out += i == 0 ? "\n" : ",\n";
        out += "{\"kind\":\"";
        out += KindName(r.kind);
        out += "\",\"text\":";
        AppendJsonString(out, r.text);
        out += ",\"rect\":";
        AppendRect(out, r.rect);
        out += ",\"style\":";
        AppendJsonString(out, r.styleName);
        // The field appears on boxes only; for other kinds it is left out, not written as false.
        if (r.kind == GuiElementKind::Box)
            out += r.blocks ? ",\"blocks\":true" : ",\"blocks\":false";
        AppendTextLayout(out, r);
        out += "}";
    }
    out += "\n]\n";
    return out;
}

// The stepper gets the address of _input, which later commands go on filling. The runner must
// therefore stay alive and in place for as long as the stepper runs frames.
PlayScriptRunner::PlayScriptRunner(FrameStepper& stepper) : _stepper(stepper) {
    _stepper.SetInputScript(&_input);
}

// Script points count y down from the top, input counts it up from the bottom: with a drawable 600
// high, y 100 becomes 500. The height is read at each call, so a point follows the size at the
// time it is queued.
Vec2 PlayScriptRunner::ToScreen(Vec2 guiPoint) const {
    return {guiPoint.x, static_cast<float>(_stepper.GetPlatform().DrawableSize().height) - guiPoint.y};
}

// A count of 3 steps Skip, Skip, Draw; zero or less steps nothing. Once a step reports the game
// closed, _closed stays set and later calls return without stepping.
void PlayScriptRunner::Frames(int count) {
    // Nobody sees the frames in between: only the last one is drawn, so what the next line presses,
    // expects or dumps is the GUI as it stands, and a long wait on a large screen stays quick.
    for (int i = 0; i < count && !_closed; ++i)
        _closed = !_stepper.Step(i + 1 < count ? FrameDrawing::Skip : FrameDrawing::Draw);
}

// Each touch takes a fresh finger number, so it cannot be mistaken for an earlier one; the mouse
// passes 0. This only queues the input: the caller must then run the frames that consume it.
void PlayScriptRunner::QueueTap(Vec2 at, bool touch) {
    _input.Tap(_stepper.FrameIndex(), ToScreen(at), touch, touch ? _nextFinger++ : 0);
}

void PlayScriptRunner::QueueDrag(Vec2 from, Vec2 to, int frames, bool touch) {
    const long f = _stepper.FrameIndex();
    // The mouse arrives at the start first, as a real mouse would.
    if (!touch)
        _input.Add(f, InputEvent::Mouse(InputEvent::Kind::MouseMove, ToScreen(from)));
    _input.Drag(f, ToScreen(from), ToScreen(to), frames, touch, touch ? _nextFinger++ : 0);
}

void PlayScriptRunner::QueuePinch(Vec2 centre, float from, float to, int frames) {
    using K = InputEvent::Kind;
    const long f = _stepper.FrameIndex();
    const std::int64_t first = _nextFinger++;
    const std::int64_t second = _nextFinger++;
    // The fingers lie on a horizontal line, each half the distance from the centre: centre x 100
    // and distance 40 put them at 80 and 120.
    auto at = [&](float distance, float sign) {
        return ToScreen(centre + Vec2{sign * distance * 0.5f, 0.0f});
    };
    _input.Add(f, InputEvent::Finger(K::FingerDown, first, at(from, -1.0f)));
    _input.Add(f, InputEvent::Finger(K::FingerDown, second, at(from, 1.0f)));
    for (int i = 1; i <= frames; ++i) {
        // Steps are linear and end on the target: from 100 to 200 over 4 frames gives 125, 150,
        // 175, 200. With zero frames the loop is skipped, so there is no division by zero.
        const float d = from + (to - from) * static_cast<float>(i) / static_cast<float>(frames);
        _input.Add(f + i, InputEvent::Finger(K::FingerMove, first, at(d, -1.0f)));
        _input.Add(f + i, InputEvent::Finger(K::FingerMove, second, at(d, 1.0f)));
    }
    // The fingers lift one frame after the last move, so the gesture covers frames + 2 frames, the
    // number Run steps for it.
    _input.Add(f + frames + 1, InputEvent::Finger(K::FingerUp, first, at(to, -1.0f)));
    _input.Add(f + frames + 1, InputEvent::Finger(K::FingerUp, second, at(to, 1.0f)));
}

// Printed after a failed press, expect or absent, to show what the script could have matched.
// Textures and elements without text are left out.
void PlayScriptRunner::ListShownTexts(std::ostream& err) const {
    err << "texts on screen:";
    bool any = false;
    for (const GuiDrawRecord& r : _stepper.GetGui().LastPaintRecords()) {
        if (r.kind == GuiElementKind::Texture || r.text.empty())
            continue;
        err << "\n  \"" << r.text << "\" (" << KindName(r.kind) << ")";
        any = true;
    }
    err << (any ? "\n" : " none\n");
}

// Each command queues its input from the current frame index, then steps the frames that input
// covers, so the next command starts after it has been consumed. The first failure ends the run
// with its exit code.
int PlayScriptRunner::Run(const PlayScript& script, std::ostream& err) {
    using Kind = PlayCommand::Kind;
    // The scene's first frame is on screen before the first line, as it is for a person.
    Frames(1);
    for (const PlayCommand& c : script.commands) {
        const long f = _stepper.FrameIndex();
        switch (c.kind) {
        case Kind::Wait:
            Frames(c.count);
            break;
        case Kind::Tap:
        case Kind::TouchTap:
            QueueTap(c.a, c.kind == Kind::TouchTap);
            Frames(2);
            break;
        case Kind::Drag:
        case Kind::TouchDrag:
            QueueDrag(c.a, c.b, c.count, c.kind == Kind::TouchDrag);
            // One frame for the press, count for the moves and one for the release: a drag of 10
            // takes 12 frames. Fewer would let the next command start with the button or finger
            // still down.
            Frames(c.count + 2);
            break;
        case Kind::Pinch:
            QueuePinch(c.a, c.from, c.to, c.count);
            Frames(c.count + 2);
            break;
        case Kind::Wheel:
            _input.Add(f, InputEvent::WheelBy(c.from));
            Frames(1);
            break;
        case Kind::KeyPress:
            _input.Add(f, InputEvent::KeyEvent(InputEvent::Kind::KeyDown, c.key));
            _input.Add(f + 1, InputEvent::KeyEvent(InputEvent::Kind::KeyUp, c.key));
            Frames(2);
            break;
        case Kind::FocusLost:
            _input.Add(f, InputEvent::FocusLoss());
            Frames(1);
            break;
        case Kind::Absent:
            if (FindShownTextContaining(_stepper.GetGui().LastPaintRecords(), c.text) != nullptr) {
                err << "script line " << c.line << ": absent found \"" << c.text << "\" on screen\n";
                ListShownTexts(err);
                return NotOnScreen;
            }
            break;
        case Kind::Press:
        case Kind::Expect: {
            const auto records = _stepper.GetGui().LastPaintRecords();
            const GuiDrawRecord* found = c.kind == Kind::Press ? FindShownText(records, c.text)
                                                               : FindShownTextContaining(records, c.text);
            if (found == nullptr) {
                err << "script line " << c.line << ": " << (c.kind == Kind::Press ? "press" : "expect")
                    << " found nothing showing \"" << c.text << "\"\n";
                ListShownTexts(err);
                return NotOnScreen;
            }
            if (c.kind == Kind::Press) {
                // The rectangle is copied before any frame runs, because a new paint pass may
                // replace the record found points at. An element at x 10 with width 80 is pressed
                // at x 50.
                const Rect r = found->rect;
                QueueTap({r.x + r.width * 0.5f, r.y + r.height * 0.5f}, false);
                Frames(2);
            }
            break;
        }
        case Kind::Screenshot: {
            Image image;
            _stepper.Step(FrameDrawing::Draw, &image);
            // A width of zero means the step delivered no picture, which counts as a failure just
            // like a file that cannot be written.
            if (image.width == 0 || !SaveImagePng(image, c.text)) {
                err << "script line " << c.line << ": cannot write the screenshot " << c.text << "\n";
                return Failed;
            }
            break;
        }
        case Kind::Dump: {
            // Unlike a screenshot, a dump steps no frame: it describes the pass already painted,
            // so it does not shift the timing of later commands.
            std::ofstream file(c.text, std::ios::binary | std::ios::trunc);
            file << GuiRecordsJson(_stepper.GetGui().LastPaintRecords());
            // Flushing pushes the buffered bytes out now, so a failed write shows here and not in
            // the destructor. A file that could not be opened fails the same check.
            if (!file.flush()) {
                err << "script line " << c.line << ": cannot write " << c.text << "\n";
                return Failed;
            }
            break;
        }
        }
        // A game that closes itself, or has no scene left, ends the script early but still counts
        // as Finished.
        if (_closed || _stepper.CurrentScene() == nullptr)
            break;
    }
    return Finished;
}

} // namespace host
