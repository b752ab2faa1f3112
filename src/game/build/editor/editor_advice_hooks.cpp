// The editor's side of the advice: the result card's diagnosis and advice lines with their buttons,
// the request for advice and taking the suggested design as one undo step.
#include "game/build/blueprint_operations.hpp"
#include "game/build/editor/s1_build_editor_controller.hpp"
#include "host/gui/gui.hpp"

namespace game {

namespace {

// Both heights are before scaling. AdviceLinesHeight and DrawAdviceLines multiply them by the
// caller's scale, so a change here moves the measured and the drawn height together.
constexpr float LineHeight = 30.0f;
constexpr float ButtonHeight = 40.0f;

} // namespace

void S1BuildEditorController::RequestAdvice() {
    _advice.Request(_history->Current(), _level, rules, config);
    _message = "正在用测试跑道试验小改动，改动设计会停止试验";
}

// Does nothing without a suggestion. Otherwise the swap goes through Execute as one whole-design
// edit.
void S1BuildEditorController::ApplyAdvice() {
    const EditableBlueprint* suggestion = _advice.Suggestion();
    if (suggestion == nullptr)
        return;
    // The design and label are copied first, so nothing below relies on the pointer into _advice
    // once EditAgain or Execute has run.
    const EditableBlueprint design = suggestion->Clone();
    const std::string label = _advice.SuggestionLabel();
    if (_simulating)
        EditAgain();
    Execute(
        [design](EditableBlueprint& blueprint) {
            // The captured design is const inside the lambda, so each call hands Restore a fresh
            // clone and keeps its own.
            BlueprintOperations::Restore(blueprint, design.Clone());
            return true;
        },
        "已采用建议：" + label, "建议无法采用");
}

// Measures what DrawAdviceLines will draw, so the conditions in both must stay the same. Two lines
// and a button at scale 1 give 30 + 30 + 48 = 108.
float S1BuildEditorController::AdviceLinesHeight(float scale) const {
    float lines = 0.0f;
    if (!_advice.CardLine().empty())
        lines += LineHeight;
    if (!_advice.AdviceLine().empty())
        lines += LineHeight;
    const bool button = _advice.Suggestion() != nullptr ||
                        (_simulationSuccess && !_advice.Searching() && _advice.AdviceLine().empty());
    return (lines + (button ? ButtonHeight + 8.0f : 0.0f)) * scale;
}

float S1BuildEditorController::DrawAdviceLines(float x, float y, float scale) {
    host::Gui& gui = ActiveGui();
    const float top = y;
    if (const std::string line = _advice.CardLine(); !line.empty()) {
        gui.Label({x, y, 512.0f * scale, 28.0f * scale}, line, _styles.dangerStyle);
        y += LineHeight * scale;
    }
    if (const std::string line = _advice.AdviceLine(); !line.empty()) {
        gui.Label({x, y, 512.0f * scale, 28.0f * scale}, line, _styles.bodyStyle);
        y += LineHeight * scale;
    }
    const Rect button{x, y, 220.0f * scale, ButtonHeight * scale};
    if (_advice.Suggestion() != nullptr) {
        if (gui.Button(button, "采用这个改动", _styles.launchStyle))
            ApplyAdvice();
        // Added after the click is handled, so the returned height still counts the button even if
        // ApplyAdvice removed the suggestion.
        y += (ButtonHeight + 8.0f) * scale;
    } else if (_simulationSuccess && !_advice.Searching() && _advice.AdviceLine().empty()) {
        // After a finish the search waits to be asked: the car already works.
        if (gui.Button(button, "试试拿更多星", _styles.utilityStyle))
            RequestAdvice();
        y += (ButtonHeight + 8.0f) * scale;
    }
    return y - top;
}

// Unlike the result card, the drawer offers the search without a successful run, and shows a plain
// box in the button's place while one is under way.
void S1BuildEditorController::DrawDrawerAdvice(Rect rect, float scale) {
    host::Gui& gui = ActiveGui();
    const Rect button{rect.x, rect.y, rect.width, 42.0f * scale};
    // Starts 4 scaled units below the button and takes the remaining height: 200 at scale 1 leaves
    // 154.
    const Rect line{rect.x, rect.y + 46.0f * scale, rect.width, rect.height - 46.0f * scale};
    // Read before the buttons, so a click changes this text from the next draw on.
    const std::string progress = _advice.AdviceLine();
    if (_advice.Suggestion() != nullptr) {
        if (gui.Button(button, "采用这个改动", _styles.launchStyle))
            ApplyAdvice();
    } else if (_advice.Searching()) {
        gui.Box(button, "正在试验小改动…", _styles.disabledLaunchStyle);
    } else if (gui.Button(button, "试验小改动，找更好的方案", _styles.utilityStyle)) {
        RequestAdvice();
    }
    if (!progress.empty())
        gui.Label(line, progress, _styles.partDataStyle);
}

} // namespace game
