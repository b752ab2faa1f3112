// The editor's HUD for one GUI pass: the top bar with the level, budget, message and progress lines, the
// reward toast, the labels beside the pointer, the concept, onboarding and check cards, the dock with the
// build drawer or the test run's controls, live line and result card, and the carry-over card.
#pragma once

#include "game/build/editor/editor_layout.hpp"
#include "game/build/editor/editor_view.hpp"
#include "game/build/editor/test_run_status.hpp"
#include "game/domain/rect.hpp"
#include "game/domain/vec2.hpp"

#include <string>
#include <string_view>

namespace host {
class Gui;
struct GuiStyle;
} // namespace host

namespace game {

/// Owns nothing: made for one pass over a view of the editor's state, it draws and hands back the press.
class EditorHud {
public:
    EditorHud(host::Gui& gui, const EditorView& view);

    /// Draws everything in its order (the carry-over card last, over all of it) and returns the first
    /// press of the pass.
    EditorPress Draw(const EditorLayout& layout);

private:
    void DrawTopBar(const EditorLayout& layout);
    void DrawFloatingLabels(float scale);
    void DrawConceptCard(const EditorLayout& layout);
    void DrawOnboardingCard(const EditorLayout& layout);
    void DrawCheckPanel(const EditorLayout& layout);
    void DrawTestRunDock(const EditorLayout& layout, float dockTop);
    void DrawResultCard(const EditorLayout& layout);
    /// A win's three star conditions and whether the run met each, from `y` down; returns their height.
    float DrawStarRows(float x, float y, float scale);
    /// The run's line under the dock title: time, checkpoints (unless the result names one), points and
    /// the result when there is one.
    std::string RunLine(const TestRunStatus& run) const;
    /// Held upright, the editor asks for the phone to be turned (the canvas and the course are wide).
    void DrawTurnThePhoneCard(const EditorLayout& layout);
    /// The result card's diagnosis and advice lines with their button, from `y` down; returns the height
    /// they take.
    float DrawAdviceLines(float x, float y, float scale, bool starsToWin);
    /// The height the advice lines add to the result card.
    float AdviceLinesHeight(float scale, bool starsToWin) const;
    /// Whether the card offers a button: to take the tested change, or after a finish short of three stars
    /// (`starsToWin`) to look for more.
    bool AdviceButtonShown(bool starsToWin) const;
    void DrawInheritancePrompt(Rect safe, float top, float scale);
    void WorldLabel(Vec2 world, std::string_view text, const host::GuiStyle& style, float width,
                    float height);
    void StatusLine(float x, float y, float width, float scale, bool ok, std::string_view label,
                    std::string_view value);
    void DrawStep(float x, float y, float width, float scale, std::string_view text, bool done);

    host::Gui& _gui;
    const EditorView& _view;
    const EditorLayout* _layout = nullptr;
    EditorPress _press;
};

} // namespace game
