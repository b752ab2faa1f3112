// The build editor scene's one controller: the level being edited, its private build rules, the undo
// history of the design, the design's picture, the tools, the assembly camera and the scene dressing.
// Its members are defined in several files, one per concern (see each file's opening line).
#pragma once

#include "game/build/blueprint_history.hpp"
#include "game/build/editor/build_tool.hpp"
#include "game/build/editor/design_readout.hpp"
#include "game/build/editor/editor_layout.hpp"
#include "game/build/editor/editor_styles.hpp"
#include "game/build/editor/test_run_status.hpp"
#include "game/domain/build_rules.hpp"
#include "game/domain/editable_blueprint.hpp"
#include "game/domain/s0_prototype_config.hpp"
#include "game/domain/vec2.hpp"
#include "game/domain/vehicle_blueprint.hpp"
#include "game/flow/s2_level_definition.hpp"
#include "game/input/pointer_sample.hpp"
#include "game/vehicle/rgba.hpp"
#include "host/scene/component.hpp"
#include "host/scene/ref.hpp"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class Camera;
class GameObject;
class Gui;
class LineRenderer;
class SpriteRenderer;
} // namespace host

namespace game {

class BlueprintView;
class GestureRouter;
class VehicleRuntime;

class S1BuildEditorController : public host::Component {
public:
    static constexpr const char* SceneName = "S1_BuildEditor";
    static constexpr const char* InitialMessage = "画车架：在建造区拖动鼠标或手指";
    static constexpr const char* TurnThePhoneTitle = "请把手机横过来";
    static constexpr const char* TurnThePhoneText =
        "装配台和测试赛道都是横向的：横过手机就能继续造车，当前设计已自动保存。";
    static constexpr const char* UnreadableDesignText =
        "本关保存的设计无法读取（可能来自更新版本的游戏）：原设计已另行保留，修改后保存为新设计";

    /// The scene's wiring of the two configuration assets; the editor narrows its own copy of the rules
    /// to the level when the scene starts, and never changes what it was given.
    void EditorConfigure(const S0PrototypeConfig& prototypeConfig, const BuildRules& buildRules);

    /// The design being edited. Valid from scene start on.
    const EditableBlueprint& CurrentBlueprint() const { return _history->Current(); }
    bool IsSimulating() const { return _simulating; }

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
    /// The course strip's right edge: past the level's success line, and never short of 12 m.
    float CourseRightLimit() const;

    // Frame drawing.
    /// Rounds both coordinates to the 0.25 m grid, exact halves to the even quarter.
    static Vec2 SnapToGrid(Vec2 point);
    /// The nearest node within reach of `point`, else its grid point.
    Vec2 SnapDrawEndpoint(Vec2 point) const;
    /// The far end of an assisted beam from `start`: a node within reach (never the start's own), else
    /// the 15° / 0.25 m snap.
    Vec2 SnapSmartBeamEnd(Vec2 start, Vec2 point) const;
    void UpdatePreview();
    /// The text a refused stroke shows, judged on the design before the edit.
    std::string FramePlacementFailure() const;

    // Parts, move and delete.
    void ShowPartGhost(Vec2 target);
    std::string EnginePlacementFailure(Vec2 target) const;
    void HideSnapFeedback();

    /// The GUI bands of this frame's screen and safe area.
    EditorLayout Layout() const;

    // The test run.
    /// Starts a run of a copy of the design, or puts the pre-launch check's first problems on the message
    /// line.
    void Launch();
    void TogglePause();
    /// A fresh vehicle from the same launch copy; the run's unbanked points are dropped.
    void RestartSimulation();
    /// Ends the run without banking and goes back to the assembly view.
    void EditAgain();
    /// Stores the edited design and leaves for the level list.
    void ReturnToLevels();
    /// After a win that opened the next level: stores the design and opens the next level's editor.
    void GoToNextLevel();
    /// Frames the whole course.
    void FitLevelOverview();
    TestRunStatus RunStatus() const;
    /// The running test's vehicle; null outside a run.
    VehicleRuntime* Runtime() const;
    /// The copy of the design the last launch took, if any.
    const std::optional<EditableBlueprint>& LaunchBlueprint() const { return _launchBlueprint; }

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

    // The drawer's texts.
    /// What the message line says when `tool` is chosen (the frame tool's text follows the assist switch).
    std::string_view ToolInstruction(BuildTool tool) const;
    /// The most urgent thing the design lacks before it may launch.
    std::string NextRequirement();

    // Distances and sizes the tools work with.
    static constexpr float GridStep = 0.25f;
    static constexpr float NodeSnapFactor = 2.2f;
    static constexpr float LoopCloseFactor = 1.6f;
    static constexpr float DuplicateDistance = 0.01f;
    static constexpr float MovePickFactor = 1.8f;
    static constexpr float DeleteFactor = 1.6f;
    static constexpr float FingerLiftPixels = 30.0f;
    static constexpr float MinOrthographicSize = 3.2f;
    static constexpr float MaxOrthographicSize = 18.0f;
    static constexpr float AssemblyOrthographicSize = 5.5f;
    // The strip of course the camera may show: from this left edge to CourseRightLimit().
    static constexpr float CourseLeftLimit = -4.5f;
    static constexpr float CameraDepth = -10.0f;

protected:
    void Start() override;
    void Update() override;
    /// The HUD, the build drawer and the carry-over card, drawn anew in every GUI pass; their buttons act
    /// at once, inside the pass.
    void OnGui() override;

private:
    friend struct S1BuildEditorControllerProbe; // tests read and set the private state

    // Per-frame input.
    void HandlePan(const PointerSample& pointer);
    void ZoomBy(float sizeChange);
    void HandleDraw(const PointerSample& pointer, Vec2 world);
    void HandlePart(const PointerSample& pointer, Vec2 world);
    void HandleMove(const PointerSample& pointer, Vec2 world);
    void HandleDelete(const PointerSample& pointer, Vec2 world);
    /// Metres the dragged part sits above the finger at the current zoom.
    float FingerLift() const;
    float ScreenHeight() const;

    // The test run's frame: timing, camera, checkpoints and judgement.
    VehicleBlueprint CreateLaunchRuntime(const EditableBlueprint& source) const;
    void SetRuntimeSimulated(bool value);
    /// Replaces the vehicle with a new one from the launch copy and resets the run's counters, timers and
    /// flags.
    void StartLaunchVehicle();
    void MonitorSimulation();
    void FollowSimulationCamera(float vehicleX);
    void ProcessCheckpoints(float vehicleX);
    std::string CheckpointLabel(std::int32_t index) const;
    void FinishSimulation(bool success, std::string_view result);

    // Construction milestones, judged after every change of the design.
    void SeedConstructionMilestones();
    void EvaluateConstructionMilestones();
    void TrackConstructionMilestone(std::string_view key, bool achieved, std::string_view title,
                                    std::int32_t points);

    // Scene dressing, made once at scene start and refreshed every frame.
    void CreateWorkshopBackdrop();
    void CreateBuildArea();
    void CreateAssemblyCurtain();
    void CreateExampleGuide();
    void CreateInteractionFeedback();
    void RefreshArtBackdrop();
    void RefreshAssemblyCurtain();
    void ExpandBuildBoundsToAssemblyCanvas();
    host::SpriteRenderer& CreateCurtainLine(std::string name, int order);
    host::GameObject& CreateMarker(std::string name, float diameter, Rgba color, int order);
    static void FadeGuide(host::GameObject& root, float alpha);

    // The GUI pass: the HUD's parts, the drawer and the carry-over card.
    void EnsureStyles();
    host::Gui& ActiveGui() const;
    /// The design's metrics, counts and check results, worked out again only when the design changed.
    const DesignReadout& Readout();
    void DrawTopBar(const EditorLayout& layout);
    void DrawFloatingLabels(float scale);
    void DrawConceptCard(const EditorLayout& layout);
    void DrawOnboardingCard(const EditorLayout& layout);
    void DrawCheckPanel(const EditorLayout& layout);
    void DrawTestRunDock(const EditorLayout& layout, float dockTop);
    void DrawResultCard(const EditorLayout& layout);
    /// The run's line under the dock title: time, checkpoints (unless the result names one), points and
    /// the result when there is one.
    std::string RunLine() const;
    /// Held upright, the editor asks for the phone to be turned (the canvas and the course are wide).
    void DrawTurnThePhoneCard(const EditorLayout& layout);
    void WorldLabel(Vec2 world, std::string_view text, const host::GuiStyle& style, float width,
                    float height);
    void StatusLine(float x, float y, float width, float scale, bool ok, std::string_view label,
                    std::string_view value);
    void DrawStep(float x, float y, float width, float scale, std::string_view text, bool done);
    void DrawBuildDrawer(Rect safe, float drawerY, float scale);
    void DrawLaunchButton(Rect rect);
    void DrawSmartAssistToggle(Rect rect, float scale);
    void PartDrawerRow(float x, float y, float width, float height, float scale, std::string_view title,
                       std::string_view detail, BuildTool tool, const host::Texture2D* icon);
    void ToolButton(float& x, float y, float width, float height, float scale, std::string_view label,
                    BuildTool tool);
    void DrawInheritancePrompt(Rect safe, float top, float scale);

    S0PrototypeConfig config;
    BuildRules rules;
    host::Ref<host::Camera> _camera;
    host::Ref<GestureRouter> _gestures;
    std::optional<BlueprintHistory> _history;
    host::Ref<BlueprintView> _view;
    host::Ref<host::LineRenderer> _preview;
    host::Ref<host::GameObject> _ghost;
    host::Ref<host::SpriteRenderer> _ghostView;
    host::Ref<host::GameObject> _exampleGuide;
    host::Ref<host::GameObject> _snapPoint;
    host::Ref<host::LineRenderer> _snapLine;
    host::Ref<host::GameObject> _drawStartMarker;
    host::Ref<host::GameObject> _drawEndMarker;
    host::Ref<host::GameObject> _editMarker;
    host::Ref<VehicleRuntime> _runtime;
    host::Ref<host::GameObject> _ground;
    host::Ref<host::GameObject> _artBackdrop;
    host::Ref<host::SpriteRenderer> _artBackdropView;
    host::Ref<host::GameObject> _assemblyCurtain;
    host::Ref<host::SpriteRenderer> _assemblyCurtainBackground;
    std::vector<host::Ref<host::SpriteRenderer>> _assemblyGridLines;
    std::vector<Vec2> _drawWorld;
    Vec2 _lastScreen;
    Vec2 _pointerDownWorld;
    Vec2 _panLastScreen;
    /// Where the assembly view looks, fixed at the first reset: the build bounds grow later, the view
    /// "装配视角" returns to does not.
    std::optional<float> _assemblyCameraX;
    Vec2 _snapLabelWorld;
    Vec2 _drawLabelWorld;
    float _drawLength = 0.0f;
    float _drawAngle = 0.0f;
    bool _partDragging = false;
    bool _snapValid = false;
    bool _drawerExpanded = true;
    /// The pointer went down on a card or a button: the whole gesture, up to its release, is the GUI's.
    bool _gestureOnGui = false;
    bool _smartFrameAssist = true;
    bool _showBuildOnboarding = true;
    bool _showExampleGuide = false;
    bool _levelOverview = false;
    BuildTool _tool = BuildTool::Frame;
    std::string _message = InitialMessage;
    bool _simulating = false;
    bool _paused = false;
    bool _simulationFinished = false;
    bool _simulationSuccess = false;
    float _simulationElapsed = 0.0f;
    float _slopeFootStuckTime = 0.0f;
    float _pitStuckTime = 0.0f;
    std::string _simulationResult;
    std::string _ghostReason;
    std::set<std::string> _constructionMilestones;
    std::int32_t _constructionRewardPoints = 0;
    // The player's total as the HUD shows it, read at scene start and after each payment, so the GUI's
    // passes never read the store.
    std::int32_t _engineeringPoints = 0;
    std::int32_t _runRewardPoints = 0;
    std::int32_t _checkpointIndex = 0;
    std::string _rewardToastText;
    float _rewardToastTime = 0.0f;
    std::optional<EditableBlueprint> _launchBlueprint;
    S2LevelDefinition _level;
    bool _awaitingInheritanceChoice = false;
    std::int32_t _earnedStars = 0;
    /// The look of the HUD and the drawer, built at the first GUI pass and again when the screen height
    /// changes the scale.
    EditorStyles _styles;
    std::optional<DesignReadout> _readout; // of the current design; dropped whenever the design changes
    /// Set at scene start when the level's stored text is not a readable design: that text stays stored
    /// until the player's first accepted change replaces it.
    bool _keepUnreadableStoredDesign = false;
    /// Screen position of the press that began the stroke, pixels: an assisted tap that never left it is
    /// a request for a zero-length beam, not for a one-step stub.
    Vec2 _drawPressScreen;
};

} // namespace game
