// The build drawer for one GUI pass: the dock row with the drawer switch, the material line and the launch
// control, and the open drawer "车辆改造舱" with the assist switch, the part rows, the tool and utility
// buttons and the advice row.
#pragma once

#include "game/build/editor/design_readout.hpp"
#include "game/build/editor/editor_layout.hpp"
#include "game/build/editor/editor_view.hpp"
#include "game/domain/rect.hpp"

#include <string>
#include <string_view>

namespace host {
class Gui;
class Texture2D;
} // namespace host

namespace game {

/// Owns nothing: made for one pass over a view of the editor's state, it draws and hands back the press.
class BuildDrawer {
public:
    BuildDrawer(host::Gui& gui, const EditorView& view);

    /// The dock row at `drawerY` and, while open, the drawer; returns the first press of the pass.
    EditorPress Draw(Rect safe, float drawerY, const EditorLayout& layout);

    /// What the message line says when `tool` is chosen (the frame tool's text follows the assist switch).
    static std::string_view ToolInstruction(BuildTool tool, bool smartFrameAssist);
    /// The most urgent thing the design lacks before it may launch.
    static std::string NextRequirement(const DesignReadout& readout);

private:
    void DrawDrawer(Rect safe, float drawerY, float scale, float screenHeight);
    void DrawLaunchButton(Rect rect);
    void DrawSmartAssistToggle(Rect rect, float scale);
    /// The advice row in `rect`: what the search did or found beside the button to start it or take it.
    void DrawAdviceRow(Rect rect, float scale);
    /// The advice's one button: ask, searching, take the change, or already tried; `compact` where the
    /// row's text card has no room, so the button shows the search's count itself.
    void DrawAdviceButton(Rect button, bool compact);
    void PartDrawerRow(float x, float y, float width, float height, float scale, std::string_view title,
                       std::string_view detail, BuildTool tool, const host::Texture2D* icon);
    void ToolButton(float& x, float y, float width, float height, float scale, std::string_view label,
                    BuildTool tool);

    host::Gui& _gui;
    const EditorView& _view;
    EditorPress _press;
};

} // namespace game
