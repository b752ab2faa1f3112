// Reading a play script: every line is checked before the first frame runs.
#include "host/runtime/play_script.hpp"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

namespace host {

namespace {

// Turns script text into a list of typed commands, or into a single message naming the first line
// that cannot be read. ParsePlayScript cuts the text into lines and SplitWords cuts each line into
// words; the first word picks the command, and the number and key helpers convert the rest. The
// helpers only report success or failure, while the parser words the message. Nothing is kept
// between calls, and a failure discards the commands already read.
constexpr int MaximumFrames = 1000000;
// Far beyond any screen; keeps a typo from becoming a point at infinity.
constexpr float MaximumCoordinate = 100000.0f;

// The words are views into the line, so they stay valid only as long as the text behind it. Runs
// of spaces and tabs count as one separator, so no word is ever empty and a blank line gives an
// empty list.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be used up: "12px" stops at the p and is refused. from_chars also reads
// "inf" and "nan", which the range checks turn away. `out` may already be overwritten when this
// returns false.
bool ParseFloat(std::string_view word, float& out) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out) &&
           std::fabs(out) <= MaximumCoordinate;
}

// Both bounds are inclusive. "2.5" fails because parsing stops at the point, and a number too
// large for an int fails through the error code.
bool ParseCount(std::string_view word, int minimum, int& out) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && end == word.data() + word.size() && out >= minimum && out <= MaximumFrames;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values other than EOF, and char may be signed, hence the
    // cast to unsigned char.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

// Ignores case. Letters and digits are computed as offsets, so "c" becomes Key::A + 2; this relies
// on Key listing A to Z and Digit0 to Digit9 consecutively and in order.
Key KeyFromName(std::string_view name) {
    const std::string lower = Lower(name);
    if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z')
        return static_cast<Key>(static_cast<int>(Key::A) + (lower[0] - 'a'));
    if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (lower[0] - '0'));
    static constexpr std::array<std::pair<std::string_view, Key>, 11> Named{{
        {"escape", Key::Escape},
        {"return", Key::Return},
        {"enter", Key::Return},
        {"space", Key::Space},
        {"backspace", Key::Backspace},
        {"tab", Key::Tab},
        {"left", Key::Left},
        {"right", Key::Right},
        {"up", Key::Up},
        {"down", Key::Down},
        {"delete", Key::Delete},
    }};
    for (const auto& [n, key] : Named)
        if (lower == n)
            return key;
    return Key::Unknown;
}

PlayScriptParse ParsePlayScript(std::string_view text) {
    // Editors on some systems put one in front of UTF-8 text; the first command would read as unknown.
    if (text.starts_with("\xEF\xBB\xBF"))
        return {std::nullopt, "line 1: a byte order mark before the first command (save the script as UTF-8 "
                              "without one)"};
    PlayScript script;
    int lineNumber = 0;
    std::size_t start = 0;
    // The comparison includes equality so that empty text, or the empty piece after a final
    // newline, still passes through as one blank line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Without this, a file with CRLF line ends would leave the carriage return in the last
        // word, and "wait 5" would fail as a number.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        auto fail = [lineNumber](const std::string& reason) {
            return PlayScriptParse{std::nullopt, "line " + std::to_string(lineNumber) + ": " + reason};
        };

        const std::vector<std::string_view> words = SplitWords(line);
        // Skipped lines have already been counted, so messages match the line numbers an editor
        // shows. A # starts a comment only as the first word; "press #1" keeps it as text.
        if (words.empty() || words[0].front() == '#') {
            if (end == text.size())
                break;
            continue;
        }
        PlayCommand c;
        c.line = lineNumber;
        const std::string_view verb = words[0];
        const std::size_t args = words.size() - 1;
        // Reads words i and i + 1 without a bounds check, so each caller tests the argument count
        // first and relies on || stopping there.
        auto point = [&words](std::size_t i, Vec2& p) {
            return ParseFloat(words[i], p.x) && ParseFloat(words[i + 1], p.y);
        };

        if (verb == "press" || verb == "expect" || verb == "absent") {
            // The text is everything after the verb and one space, inner and trailing spaces included.
            const std::size_t at = line.find(verb) + verb.size();
            // Refuses both a bare verb and a verb followed by a single blank. For "press Play
            // now", `at` is 5 and the text starts at 6.
            if (at >= line.size() || line.size() == at + 1)
                return fail(std::string(verb) + " needs a text");
            c.kind = verb == "press"    ? PlayCommand::Kind::Press
                     : verb == "expect" ? PlayCommand::Kind::Expect
                                        : PlayCommand::Kind::Absent;
            c.text = std::string(line.substr(at + 1));
        } else if (verb == "wait") {
            // Zero frames is accepted here, whereas drags and pinches need at least one.
            if (args != 1 || !ParseCount(words[1], 0, c.count))
                return fail("wait needs a number of frames: wait N");
            c.kind = PlayCommand::Kind::Wait;
        } else if (verb == "tap" || verb == "touch-tap") {
            if (args != 2 || !point(1, c.a))
                return fail(std::string(verb) + " needs a point: " + std::string(verb) + " X Y");
            c.kind = verb == "tap" ? PlayCommand::Kind::Tap : PlayCommand::Kind::TouchTap;
        } else if (verb == "drag" || verb == "touch-drag") {
            // "drag 10 20 300 20 15" gives a = (10, 20), b = (300, 20) and count = 15.
            if (args != 5 || !point(1, c.a) || !point(3, c.b) || !ParseCount(words[5], 1, c.count))
                return fail(std::string(verb) + " needs two points and a number of frames: " +
                            std::string(verb) + " X1 Y1 X2 Y2 N");
            c.kind = verb == "drag" ? PlayCommand::Kind::Drag : PlayCommand::Kind::TouchDrag;
        } else if (verb == "pinch") {
            if (args != 5 || !point(1, c.a) || !ParseFloat(words[3], c.from) || !ParseFloat(words[4], c.to) ||
                c.from < 0.0f || c.to < 0.0f || !ParseCount(words[5], 1, c.count))
                return fail("pinch needs a centre, two distances and a number of frames: pinch X Y D1 D2 N");
            c.kind = PlayCommand::Kind::Pinch;
        } else if (verb == "wheel") {
            // Shares `from` with pinch, but a negative value is allowed here.
            if (args != 1 || !ParseFloat(words[1], c.from))
                return fail("wheel needs a number of notches: wheel NOTCHES");
            c.kind = PlayCommand::Kind::Wheel;
        } else if (verb == "key") {
            if (args != 1 || (c.key = KeyFromName(words[1])) == Key::Unknown)
                return fail("key needs a key name (a letter, a digit, Escape, Return, Space, Backspace, Tab, "
                            "Left, Right, Up, Down, Delete)");
            c.kind = PlayCommand::Kind::KeyPress;
        } else if (verb == "focus-lost") {
            if (args != 0)
                return fail("focus-lost takes nothing after it");
            c.kind = PlayCommand::Kind::FocusLost;
        } else if (verb == "screenshot" || verb == "dump") {
            // The name is a single word, so it cannot contain spaces. The .png check below is
            // case-sensitive and applies to screenshots alone.
            if (args != 1)
                return fail(std::string(verb) + " needs one file name");
            c.kind = verb == "screenshot" ? PlayCommand::Kind::Screenshot : PlayCommand::Kind::Dump;
            c.text = std::string(words[1]);
            if (c.kind == PlayCommand::Kind::Screenshot && !c.text.ends_with(".png"))
                return fail("screenshot needs a file name ending in .png");
        } else {
            return fail("unknown command \"" + std::string(verb) + "\"");
        }
        script.commands.push_back(std::move(c));
        if (end == text.size())
            break;
    }
    // A script with only blank lines and comments succeeds with no commands; the empty message
    // goes with success.
    return PlayScriptParse{std::move(script), {}};
}

} // namespace host
