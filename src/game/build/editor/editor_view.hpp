// What the editor's HUD and build drawer draw from, and what they hand back: a read-only view of the
// editor's parts for one GUI pass, and the press the player made in it.
#pragma once

#include "game/build/editor/build_tool.hpp"

#include <cstdint>
#include <optional>

namespace host {
class Camera;
}

namespace game {

class ConstructionMilestones;
class EditorAdvice;
class DesignSession;
class EditorCamera;
class FrameTool;
class PartTool;
class TestRun;
struct EditorPanels;
struct EditorRewards;
struct EditorStyles;
struct S2LevelDefinition;

/// Every part the HUD and the drawer read, for the length of one GUI pass; they change none of it.
struct EditorView {
    const S2LevelDefinition& level;
    const DesignSession& session;
    const EditorCamera& camera;
    const FrameTool& frame;
    const PartTool& parts;
    const TestRun& run;
    const ConstructionMilestones& milestones;
    const EditorRewards& rewards;
    const EditorPanels& panels;
    const EditorStyles& styles;
    const EditorAdvice& advice;
};

/// The operations the HUD's and the drawer's buttons ask for.
enum class EditorCommand : std::uint8_t {
    None,
    ReturnToLevels,
    GoToNextLevel, ///< "下一关": after a win that opened the next level
    FitLevelOverview,
    AssemblyView,
    LoadExampleCar,
    ShareDesign,  ///< "分享": the design's code to the clipboard
    ImportDesign, ///< "导入": the clipboard's code into the design
    StartFreeDrawing,
    CloseOnboarding,
    TogglePause,
    RestartSimulation,
    EditAgain,
    ToggleDrawer,
    CollapseDrawer,
    ToggleSmartAssist,
    SelectPart, ///< a part row: `tool`, with the snap feedback cleared
    SelectTool, ///< a tool button: `tool`
    Undo,
    Redo,
    Clear,
    Launch,
    KeepInheritedBlueprint,
    ClearInheritedBlueprint,
    RequestAdvice, ///< search tested changes of the current design
    ApplyAdvice,   ///< take the tested design as one undo step
};

/// What was pressed in a pass; the first press counts (one pointer presses one button).
struct EditorPress {
    EditorCommand command = EditorCommand::None;
    BuildTool tool = BuildTool::Frame;
    /// The drawer row or tool button the pointer went down on and still holds, if any.
    std::optional<BuildTool> heldRow;

    void Set(EditorCommand pressed, BuildTool forTool = BuildTool::Frame) {
        if (command == EditorCommand::None) {
            command = pressed;
            tool = forTool;
        }
    }
    void Set(const EditorPress& other) {
        if (other.command != EditorCommand::None)
            Set(other.command, other.tool);
        if (other.heldRow)
            heldRow = other.heldRow;
    }
};

} // namespace game
