// The build editor scene's one controller: it holds the editor's parts (the design session, the camera,
// the tools, the test run, the milestones and the scene dressing), wires them at scene start, hands each
// frame's input to the active tool, and draws the HUD and the drawer from their state.
#pragma once

#include "game/build/advice/editor_advice.hpp"
#include "game/build/blueprint_history.hpp"
#include "game/build/blueprint_view.hpp"
#include "game/build/editor/build_tool.hpp"
#include "game/build/editor/construction_milestones.hpp"
#include "game/build/editor/design_readout.hpp"
#include "game/build/editor/design_session.hpp"
#include "game/build/editor/editor_camera.hpp"
#include "game/build/editor/editor_dressing.hpp"
#include "game/build/editor/editor_layout.hpp"
#include "game/build/editor/editor_rewards.hpp"
#include "game/build/editor/editor_styles.hpp"
#include "game/build/editor/editor_view.hpp"
#include "game/build/editor/frame_tool.hpp"
#include "game/build/editor/move_delete_tool.hpp"
#include "game/build/editor/part_tool.hpp"
#include "game/build/editor/test_run.hpp"
#include "game/build/editor/test_run_status.hpp"
#include "game/domain/build_rules.hpp"
#include "game/domain/editable_blueprint.hpp"
#include "game/domain/s0_prototype_config.hpp"
#include "game/domain/vec2.hpp"
#include "game/flow/s2_level_definition.hpp"
#include "game/input/gesture_router.hpp"
#include "game/input/pointer_sample.hpp"
#include "host/scene/component.hpp"
#include "host/scene/ref.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {
class Clipboard;
}

namespace game {

class BlueprintView;
class GestureRouter;
class VehicleRuntime;

/// The editor's panel switches and the active tool, set by the HUD's and the drawer's buttons.
struct EditorPanels {
    BuildTool tool = BuildTool::Frame;
    bool drawerExpanded = true;
    bool showBuildOnboarding = true;
    bool showExampleGuide = false;
    /// Whether the level after this one is open to play (read from progress before each GUI pass, so the
    /// result card can offer "下一关").
    bool nextLevelOpen = false;
};

class S1BuildEditorController : public host::Component {
public:
    static constexpr const char* SceneName = "S1_BuildEditor";
    static constexpr const char* InitialMessage = DesignSession::InitialMessage;
    /// Said when a drag from the drawer's frame row, or from a tool, is released on the canvas.
    static constexpr const char* NotDraggedFrameText = "车架模块不能拖出：选中后在画布上拖动绘制车架";
    static constexpr const char* NotDraggedToolText =
        "移动和删除是工具，不能拖出：选中后在画布上拖动或点按部件";
    static constexpr const char* TurnThePhoneTitle = "请把手机横过来";
    static constexpr const char* TurnThePhoneText =
        "装配台和测试赛道都是横向的：横过手机就能继续造车，当前设计已自动保存。";
    static constexpr const char* UnreadableDesignText =
        "本关保存的设计无法读取（可能来自更新版本的游戏）：原设计已另行保留，修改后保存为新设计";

    /// The scene's wiring of the two configuration assets; the editor narrows its own copy of the rules
    /// to the level when the scene starts, and never changes what it was given.
    void EditorConfigure(const S0PrototypeConfig& prototypeConfig, const BuildRules& buildRules);

    /// The design being edited. Valid from scene start on.
    const EditableBlueprint& CurrentBlueprint() const { return _session.Current(); }
    bool IsSimulating() const { return _run.IsSimulating(); }

    /// Runs `action` on a copy of the design as one undo step. Kept: the view is rebuilt, the design
    /// stored, and the message line shows `success` (or the over-budget warning). Refused: nothing
    /// changes but the message line, which shows `failure`.
    void Execute(const BlueprintHistory::Mutation& action, std::string_view success,
                 std::string_view failure);
    /// Redraws the design, shows or hides the example guide, stores the design and judges the milestones.
    void RefreshView();

    // The assembly camera.
    void ResetEditorCamera();
    void ClampEditorCamera();
    float CourseRightLimit() const { return _camera.CourseRightLimit(); }

    /// The GUI bands of this frame's screen and safe area.
    EditorLayout Layout() const;

    // The test run.
    /// Starts a run of a copy of the design, or puts the pre-launch check's first problems on the message
    /// line.
    void Launch();
    void TogglePause();
    /// A running test pauses while the game is out of sight; the player continues it from there.
    void OnApplicationPause() override;
    /// A fresh vehicle from the same launch copy; the run's unbanked points are dropped.
    void RestartSimulation();
    /// Ends the run without banking and goes back to the assembly view.
    void EditAgain();
    /// Stores the edited design and leaves for the level list.
    void ReturnToLevels();
    /// After a win that opened the next level: stores the design and opens the next level's editor.
    void GoToNextLevel();
    /// Whether the level after this one exists and is open to play.
    bool NextLevelOpen() const;
    /// Frames the whole course.
    void FitLevelOverview();
    TestRunStatus RunStatus() const { return _run.RunStatus(); }
    /// The running test's vehicle; null outside a run.
    VehicleRuntime* Runtime() const { return _run.Runtime(); }
    /// The copy of the design the last launch took, if any.
    const std::optional<EditableBlueprint>& LaunchBlueprint() const { return _run.LaunchBlueprint(); }

    // Advice: what the run showed and tested changes of the design.
    /// Searches changes of the current design on the player's request, a slice per frame.
    void RequestAdvice();
    /// Takes the suggested design as one undo step, back in the assembly view.
    void ApplyAdvice();

    // Construction milestones.
    bool WheelsReady(const EditableBlueprint& blueprint) const;
    bool EnginesReady(const EditableBlueprint& blueprint) const;
    bool CenterBetweenWheels(const EditableBlueprint& blueprint) const;
    bool BudgetEfficient(const EditableBlueprint& blueprint) const;
    std::string BuildMilestoneSummary() const;
    std::string MilestoneMark(std::string_view key) const;

    // Carry-over and the example car.
    /// The carry-over card's "沿用上一关设计": keeps the carried design (no undo step) and stores it.
    void KeepInheritedBlueprint();
    /// The carry-over card's "清空重新设计": empties the design as one undo step and stores it.
    void ClearInheritedBlueprint();
    /// Replaces the design with the example car as one undo step, or refuses it whole.
    void LoadExampleCar();
    /// "分享": puts the current design's share code on `clipboard` and shows it in the message line.
    void ShareDesign(host::Clipboard& clipboard);
    /// "导入": loads the car of a pasted share code (the clipboard's text, or a text box's) as one
    /// undoable edit, or leaves the design as it is and says why the code was refused.
    void ImportDesign(const std::optional<std::string>& code);

    // The drawer's texts.
    /// What the message line says when `tool` is chosen (the frame tool's text follows the assist switch).
    std::string_view ToolInstruction(BuildTool tool) const;
    /// The most urgent thing the design lacks before it may launch.
    std::string NextRequirement();
    /// Chooses a tool as the drawer's buttons do: any ghost goes, the message line says how to use it.
    void SelectTool(BuildTool tool);

    // The parts, for the scene's tools and tests: each owns its own state.
    DesignSession& Session() { return _session; }
    const DesignSession& Session() const { return _session; }
    EditorCamera& Camera() { return _camera; }
    FrameTool& Frame() { return _frame; }
    const FrameTool& Frame() const { return _frame; }
    const PartTool& Parts() const { return _parts; }
    const TestRun& Run() const { return _run; }
    const EditorAdvice& Advice() const { return _advice; }
    /// Ends the run at once as its judge would (the car is frozen, a success recorded, points banked).
    void FinishSimulation(bool success, std::string_view result);
    const ConstructionMilestones& Milestones() const { return _milestones; }
    const EditorDressing& Dressing() const { return _dressing; }
    EditorRewards& Rewards() { return _rewards; }
    EditorPanels& Panels() { return _panels; }
    const EditorPanels& Panels() const { return _panels; }
    const S2LevelDefinition& Level() const { return _level; }
    BlueprintView* View() const { return _view.Get(); }
    const EditorStyles& Styles() const { return _styles; }

protected:
    void Start() override;
    void Update() override;
    /// The HUD, the build drawer and the carry-over card, drawn anew in every GUI pass from a view of the
    /// parts; what was pressed runs right after, inside the same pass.
    void OnGui() override;

private:
    float ScreenHeight() const;
    S2Progress Progress() const;

    void EnsureStyles();
    /// The backdrop and the curtain follow the camera (called again right after a zoom or a pan).
    void RefreshDressing();
    /// Runs what the HUD or the drawer reported pressed.
    void Apply(const EditorPress& press);

    S2LevelDefinition _level;
    DesignSession _session;
    EditorCamera _camera;
    FrameTool _frame;
    PartTool _parts;
    MoveDeleteTool _moveDelete;
    TestRun _run;
    /// Watches each run for the diagnosis and searches tested changes of the design.
    EditorAdvice _advice;
    ConstructionMilestones _milestones;
    EditorDressing _dressing;
    EditorRewards _rewards;
    EditorPanels _panels;
    host::Ref<GestureRouter> _gestures;
    host::Ref<BlueprintView> _view;
    /// The look of the HUD and the drawer, built at the first GUI pass and again when the screen height
    /// changes the scale.
    EditorStyles _styles;
    /// The pointer went down on a card or a button: the whole gesture, up to its release, is the GUI's.
    bool _gestureOnGui = false;
    /// The drawer row or tool the pointer went down on and holds, as the last GUI pass saw it.
    std::optional<BuildTool> _heldDrawerRow;
};

} // namespace game
