// The editor controller's wiring: scene start builds the parts in their order, the per-frame dispatch
// hands the pointer to the active tool, and the named operations forward to the parts that own them.
#include "game/build/editor/s1_build_editor_controller.hpp"

#include "game/build/blueprint_operations.hpp"
#include "game/build/blueprint_view.hpp"
#include "game/build/editor/build_drawer.hpp"
#include "game/build/editor/construction_milestone_rules.hpp"
#include "game/build/editor/editor_hud.hpp"
#include "game/build/editor/example_car.hpp"
#include "game/build/editor/inheritance_choice.hpp"
#include "game/flow/level_build_rules.hpp"
#include "game/flow/s2_front_end_controller.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "game/flow/s2_session.hpp"
#include "game/input/gesture_router.hpp"
#include "game/level/s0_scenario_factory.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"
#include "host/clipboard/clipboard.hpp"
#include "host/gui/gui.hpp"
#include "host/render/camera.hpp"
#include "host/render/line_renderer.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/runtime/scene_loader.hpp"
#include "host/scene/scene.hpp"
#include "host/screen/screen.hpp"
#include "host/time/time.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float PinchZoomPerPixel = -0.008f;
constexpr float WheelZoomPerNotch = -0.5f;
constexpr int PreviewOrder = 20;
constexpr int GhostOrder = 30;

} // namespace

void S1BuildEditorController::EditorConfigure(const S0PrototypeConfig& prototypeConfig,
                                              const BuildRules& buildRules) {
    _session.Configure(prototypeConfig, buildRules);
}

S2Progress S1BuildEditorController::Progress() const {
    return S2Progress(Host().prefs);
}

void S1BuildEditorController::Start() {
    host::Scene& scene = GetScene();
    host::Camera* camera = host::Camera::Main(scene);
    if (camera != nullptr)
        camera->SetBackgroundColor(SciFiVisuals::Background);
    _level = S2Session(Host().session).CurrentLevel();
    const S0PrototypeConfig& config = _session.Config();
    // The rules came in as the scene's asset; from here on they are this scene's own copy, fitted to the
    // level. The build area drawn and the assembly view stay those of the level's own area; what may be
    // built is everything the camera can show there, on any screen.
    _session.Rules() = LevelBuildRules(_session.Rules(), _level);
    const Rect buildArea = _session.Rules().buildBounds;
    _camera.Attach(camera, _level, config);
    ResetEditorCamera();
    _session.Rules().buildBounds = EditorCamera::Reach(_level, config, buildArea);
    _gestures = &Object().AddComponent<GestureRouter>();

    _session.Open(_level, Progress(), [this] { RefreshView(); });
    _run.Attach(_level, _session, Progress(), _advice);
    _milestones.Attach(_level, _session, Progress());

    _view = &scene.CreateObject("Editable Blueprint").AddComponent<BlueprintView>();

    host::LineRenderer& preview = scene.CreateObject("Draw Preview").AddComponent<host::LineRenderer>();
    preview.SetStartWidth(config.beamThickness);
    preview.SetEndWidth(config.beamThickness);
    preview.SetStartColor(SciFiVisuals::Orange);
    preview.SetEndColor(SciFiVisuals::Orange);
    preview.SetSortingOrder(PreviewOrder);
    preview.SetPositionCount(0);

    host::GameObject& ghost = scene.CreateObject("Part Ghost");
    host::SpriteRenderer& ghostView = ghost.AddComponent<host::SpriteRenderer>();
    ghostView.SetSortingOrder(GhostOrder);
    ghost.SetActive(false);

    // The editor hides the guide markers: the course is scenery behind the canvas here.
    _dressing.SetGround(&S0ScenarioFactory::CreateGround(scene, _level.scenario, _level.course, config,
                                                         _level.goalX, _level.checkpointXs, false));
    const InteractionMarkers markers = _dressing.Create(scene, Object(), *Host().resources, _level, buildArea,
                                                        _camera.CourseRightLimit(), camera);
    _frame.Attach(&preview, markers.drawStart, markers.drawEnd);
    _parts.Attach(&ghost, &ghostView, markers.snapPoint, markers.snapLine);
    _moveDelete.Attach(markers.editHandle);

    _rewards.engineeringPoints = Progress().EngineeringPoints();
    _milestones.SeedConstructionMilestones();
    if (_session.KeepsUnreadableStoredDesign())
        _session.SetMessage(UnreadableDesignText);
    RefreshView();
}

void S1BuildEditorController::Update() {
    _rewards.CountDown(Host().time->UnscaledDeltaTime());
    RefreshDressing();
    // A slice of the advice's search, also while a finished run is on screen; it ends itself when the
    // design is no longer the one searched.
    _advice.Advance(_session.Current());

    // While the carry-over prompt is open only its buttons act, in the GUI pass; held upright, the
    // canvas waits for the phone to be turned.
    if (_session.AwaitingInheritanceChoice() || (!_run.IsSimulating() && Layout().Upright()))
        return;
    // A test run owns the frame: no editing and no camera input while the car drives.
    if (_run.IsSimulating()) {
        const bool wasFinished = _run.IsFinished();
        _run.MonitorSimulation(Host().time->DeltaTime(), _camera, _rewards);
        // Only a finish unlocks a level: the success card's "下一关" is decided then, not read from the
        // store in every GUI pass.
        if (!wasFinished && _run.IsFinished())
            _panels.nextLevelOpen = NextLevelOpen();
        return;
    }

    GestureRouter* gestures = _gestures.Get();
    if (gestures == nullptr)
        return;
    Vec2 midpoint;
    float distanceDelta = 0.0f;
    if (gestures->TryGetPinch(midpoint, distanceDelta))
        _camera.ZoomBy(distanceDelta * PinchZoomPerPixel);
    const float scroll = gestures->MouseScroll();
    if (std::abs(scroll) > 0.001f)
        _camera.ZoomBy(scroll * WheelZoomPerNotch);
    // The dressing follows a zoom in the same frame, not one frame late.
    RefreshDressing();

    PointerSample pointer;
    if (!gestures->TryGetPrimary(pointer))
        return;
    // A sample over the top bar, the dock or the open drawer is the GUI's, whatever its phase: a drag
    // released there never delivers its release to the tool.
    if (Layout().IsOverGui(pointer.ScreenPosition(), _panels.drawerExpanded))
        return;
    // Only wheels and engines come out of the drawer by dragging; the frame row and the tools are chosen
    // there and used on the canvas, so a drag from one of them, released here, is told why nothing came.
    if (pointer.Phase() == PointerPhase::Up && _heldDrawerRow && *_heldDrawerRow != BuildTool::SmallWheel &&
        *_heldDrawerRow != BuildTool::LargeWheel && *_heldDrawerRow != BuildTool::Engine) {
        _session.SetMessage(*_heldDrawerRow == BuildTool::Frame ? NotDraggedFrameText : NotDraggedToolText);
        _heldDrawerRow.reset();
        return;
    }
    // A press on a floating card (onboarding, concept, check) belongs to the card, not the tool beneath.
    if (pointer.Phase() == PointerPhase::Down)
        _gestureOnGui = Host().gui->IsOverControl(
            {pointer.ScreenPosition().x, ScreenHeight() - pointer.ScreenPosition().y});
    if (_gestureOnGui) {
        if (pointer.Phase() == PointerPhase::Up)
            _gestureOnGui = false;
        return;
    }
    host::Camera* camera = _camera.Get();
    const Vec2 world = camera != nullptr ? camera->ScreenToWorld(pointer.ScreenPosition()) : Vec2();

    switch (_panels.tool) {
    case BuildTool::Frame:
        _frame.HandleDraw(pointer, world, _session);
        break;
    case BuildTool::SmallWheel:
    case BuildTool::LargeWheel:
    case BuildTool::Engine:
        // The part rides a little above a finger so the player can see where it goes; a mouse pointer
        // hides nothing, so there the part sits right at it.
        _parts.HandlePart(pointer,
                          world + Vec2(0.0f, pointer.IsTouch() ? _camera.FingerLift(ScreenHeight()) : 0.0f),
                          _panels.tool, _session);
        break;
    case BuildTool::Move:
        _moveDelete.HandleMove(pointer, world, _session);
        break;
    case BuildTool::Delete:
        _moveDelete.HandleDelete(pointer, world, _session);
        break;
    case BuildTool::View:
        _camera.HandlePan(pointer);
        // The dressing follows a pan in the same frame.
        RefreshDressing();
        break;
    }
}

void S1BuildEditorController::RefreshDressing() {
    host::Camera* camera = _camera.Get();
    _dressing.RefreshArtBackdrop(camera);
    // While the player builds with the drawer open the course hides behind a plain canvas. Only a shown
    // curtain is fitted to the layout: a test run, which hides it, sets none up in any of its frames.
    if (_panels.drawerExpanded && !_run.IsSimulating() && !_camera.InOverview())
        _dressing.RefreshAssemblyCurtain(camera, Layout(), _session.Rules());
    else
        _dressing.HideAssemblyCurtain(camera);
}

void S1BuildEditorController::Execute(const BlueprintHistory::Mutation& action, std::string_view success,
                                      std::string_view failure) {
    _session.Execute(action, success, failure);
}

void S1BuildEditorController::RefreshView() {
    if (BlueprintView* view = _view.Get())
        view->Rebuild(_session.Current(), _session.Config(), &_session.Rules());
    if (host::GameObject* guide = _dressing.ExampleGuide())
        guide->SetActive(_panels.showExampleGuide && _session.Current().beams.empty());
    _session.StoreAfterChange();
    if (_level.id > 0)
        _milestones.EvaluateConstructionMilestones(_rewards);
}

EditorLayout S1BuildEditorController::Layout() const {
    const host::Screen& screen = *Host().screen;
    return EditorLayout(static_cast<float>(screen.Height()), screen.SafeArea());
}

float S1BuildEditorController::ScreenHeight() const {
    return static_cast<float>(Host().screen->Height());
}

void S1BuildEditorController::ResetEditorCamera() {
    _camera.ResetEditorCamera(_session.Rules().buildBounds);
    _panels.drawerExpanded = true;
}

void S1BuildEditorController::ClampEditorCamera() {
    _camera.ClampEditorCamera();
}

void S1BuildEditorController::SelectTool(BuildTool tool) {
    _panels.tool = tool;
    _parts.HideGhost();
    _session.SetMessage(ToolInstruction(tool));
}

std::string_view S1BuildEditorController::ToolInstruction(BuildTool tool) const {
    return BuildDrawer::ToolInstruction(tool, _frame.SmartAssist());
}

std::string S1BuildEditorController::NextRequirement() {
    return BuildDrawer::NextRequirement(_session.Readout());
}

// The GUI pass.

void S1BuildEditorController::EnsureStyles() {
    _styles.EnsureStyles(GuiScale(Layout().Scale()), Host().gui->Skin());
}

void S1BuildEditorController::OnGui() {
    EnsureStyles();
    const EditorView view{_level,      _session, _camera, _frame,  _parts, _run,
                          _milestones, _rewards, _panels, _styles, _advice};
    const EditorPress press = EditorHud(*Host().gui, view).Draw(Layout());
    _heldDrawerRow = press.heldRow;
    Apply(press);
}

void S1BuildEditorController::Apply(const EditorPress& press) {
    switch (press.command) {
    case EditorCommand::None:
        break;
    case EditorCommand::ReturnToLevels:
        ReturnToLevels();
        break;
    case EditorCommand::GoToNextLevel:
        GoToNextLevel();
        break;
    case EditorCommand::FitLevelOverview:
        FitLevelOverview();
        break;
    case EditorCommand::AssemblyView:
        ResetEditorCamera();
        _panels.tool = BuildTool::Frame;
        _session.SetMessage("已返回装配区：可从现有端点继续绘制车架");
        break;
    case EditorCommand::LoadExampleCar:
        LoadExampleCar();
        break;
    case EditorCommand::ShareDesign:
        ShareDesign(*Host().clipboard);
        break;
    case EditorCommand::ImportDesign:
        ImportDesign(Host().clipboard->Text());
        break;
    case EditorCommand::StartFreeDrawing:
        _panels.showBuildOnboarding = false;
        _panels.showExampleGuide = false;
        _panels.tool = BuildTool::Frame;
        _session.SetMessage("左侧幕布均可绘制：先拖出第一根车架");
        RefreshView();
        break;
    case EditorCommand::CloseOnboarding:
        _panels.showBuildOnboarding = false;
        _panels.showExampleGuide = false;
        if (host::GameObject* guide = _dressing.ExampleGuide())
            guide->SetActive(false);
        _session.SetMessage("提示已关闭：左侧幕布均可绘制造车");
        break;
    case EditorCommand::TogglePause:
        TogglePause();
        break;
    case EditorCommand::RestartSimulation:
        RestartSimulation();
        break;
    case EditorCommand::EditAgain:
        EditAgain();
        break;
    case EditorCommand::ToggleDrawer:
        _panels.drawerExpanded = !_panels.drawerExpanded;
        _session.SetMessage(_panels.drawerExpanded ? "车辆改造舱已打开：选择零件后在大画布中安装"
                                                   : "车辆改造舱已收起：保留画布观察车辆");
        break;
    case EditorCommand::CollapseDrawer:
        _panels.drawerExpanded = false;
        _session.SetMessage("车辆改造舱已收起");
        break;
    case EditorCommand::ToggleSmartAssist:
        _frame.SetSmartAssist(!_frame.SmartAssist());
        _frame.Cancel();
        _session.SetMessage(ToolInstruction(BuildTool::Frame));
        break;
    case EditorCommand::SelectPart:
        SelectTool(press.tool);
        _parts.HideSnapFeedback();
        break;
    case EditorCommand::SelectTool:
        SelectTool(press.tool);
        break;
    // Undo and redo say what they did even when there was nothing to take back or bring again.
    case EditorCommand::Undo:
        _session.History().Undo();
        _session.SetMessage("已撤销");
        break;
    case EditorCommand::Redo:
        _session.History().Redo();
        _session.SetMessage("已重做");
        break;
    case EditorCommand::Clear:
        Execute([](EditableBlueprint& blueprint) { return BlueprintOperations::Clear(blueprint); },
                "已清空：从车架开始", "当前已经是空的");
        break;
    case EditorCommand::Launch:
        Launch();
        break;
    case EditorCommand::KeepInheritedBlueprint:
        KeepInheritedBlueprint();
        break;
    case EditorCommand::ClearInheritedBlueprint:
        ClearInheritedBlueprint();
        break;
    case EditorCommand::RequestAdvice:
        RequestAdvice();
        break;
    case EditorCommand::ApplyAdvice:
        ApplyAdvice();
        break;
    }
}

// The test run.

void S1BuildEditorController::Launch() {
    if (!_run.TakeLaunchCopy())
        return;
    if (host::GameObject* curtain = _dressing.Curtain())
        curtain->SetActive(false);
    if (host::GameObject* ground = _dressing.Ground())
        ground->SetActive(true);
    if (BlueprintView* view = _view.Get())
        view->Object().SetActive(false);
    if (host::GameObject* guide = _dressing.ExampleGuide())
        guide->SetActive(false);
    _run.StartLaunchVehicle(GetScene(), *Host().time);
    // The camera stays where it is; the follow camera takes it from the next frame on.
    _session.SetMessage("模拟中：观察结构、重心与通过能力");
}

void S1BuildEditorController::FinishSimulation(bool success, std::string_view result) {
    _run.FinishSimulation(success, result, _rewards);
    _panels.nextLevelOpen = NextLevelOpen();
}

void S1BuildEditorController::TogglePause() {
    _run.TogglePause();
}

void S1BuildEditorController::OnApplicationPause() {
    const TestRunStatus status = _run.RunStatus();
    if (status.simulating && !status.paused && !status.finished)
        TogglePause();
}

void S1BuildEditorController::RestartSimulation() {
    if (_run.RestartSimulation(GetScene(), *Host().time))
        _session.SetMessage("已从发车前设计重新测试");
}

void S1BuildEditorController::EditAgain() {
    _run.Stop(GetScene());
    if (BlueprintView* view = _view.Get())
        view->Object().SetActive(true);
    ResetEditorCamera();
    RefreshView();
    _session.SetMessage("已恢复发车前蓝图，可继续调整");
}

void S1BuildEditorController::ReturnToLevels() {
    _session.StoreOnLeaving();
    // The level list opens on this level, or after a win on the next one when it is open to play.
    const std::int32_t next = _level.id + 1;
    const TestRunStatus status = _run.RunStatus();
    const bool won = status.simulating && status.finished && status.success;
    S2Session(Host().session).RequestLevelPage(won && NextLevelOpen() ? next : _level.id);
    Host().loader->Load(S2FrontEndController::SceneName);
}

bool S1BuildEditorController::NextLevelOpen() const {
    const std::int32_t next = _level.id + 1;
    // The chapter-two levels are listed but not playable yet: no "下一关" onto one of them.
    return _level.id > 0 && next <= S2LevelCatalog::Count() && S2LevelCatalog::Get(next).available &&
           Progress().HighestUnlocked() >= next;
}

void S1BuildEditorController::GoToNextLevel() {
    _session.StoreOnLeaving();
    S2Session(Host().session).SetSelectedLevelId(_level.id + 1);
    Host().loader->Load(SceneName);
}

void S1BuildEditorController::FitLevelOverview() {
    const host::Screen& screen = *Host().screen;
    const float aspect =
        static_cast<float>(screen.Width()) / static_cast<float>(std::max(screen.Height(), 1));
    if (_camera.Get() == nullptr)
        return;
    _panels.drawerExpanded = false;
    _panels.tool = BuildTool::View;
    _session.SetMessage("关卡全览：单指拖动画布，双指缩放；点击“装配视角”返回造车区");
    _camera.FitLevelOverview(aspect);
}

// Advice.

void S1BuildEditorController::RequestAdvice() {
    _advice.Request(_session.Current(), _level, _session.Rules(), _session.Config());
    _session.SetMessage("正在用测试跑道试验小改动，改动设计会停止试验");
}

void S1BuildEditorController::ApplyAdvice() {
    const EditableBlueprint* suggestion = _advice.Suggestion();
    if (suggestion == nullptr)
        return;
    // Copied before anything moves: leaving the run or the edit itself ends the search that holds it.
    const EditableBlueprint design = suggestion->Clone();
    const std::string label = _advice.SuggestionLabel();
    if (_run.IsSimulating())
        EditAgain();
    Execute(
        [&design](EditableBlueprint& blueprint) {
            BlueprintOperations::Restore(blueprint, design.Clone());
            return true;
        },
        "已采用建议：" + label, "建议无法采用");
}

// Construction milestones.

bool S1BuildEditorController::WheelsReady(const EditableBlueprint& blueprint) const {
    return ConstructionMilestoneRules::WheelsReady(blueprint, _session.Rules(), _session.Config());
}

bool S1BuildEditorController::EnginesReady(const EditableBlueprint& blueprint) const {
    return ConstructionMilestoneRules::EnginesReady(blueprint);
}

bool S1BuildEditorController::CenterBetweenWheels(const EditableBlueprint& blueprint) const {
    return ConstructionMilestoneRules::CenterBetweenWheels(blueprint, _session.Rules(), _session.Config());
}

bool S1BuildEditorController::BudgetEfficient(const EditableBlueprint& blueprint) const {
    return ConstructionMilestoneRules::BudgetEfficient(blueprint, _session.Rules(), _session.Config(),
                                                       _level.threeStarCost);
}

std::string S1BuildEditorController::MilestoneMark(std::string_view key) const {
    return _milestones.MilestoneMark(key);
}

std::string S1BuildEditorController::BuildMilestoneSummary() const {
    return _milestones.BuildMilestoneSummary(_rewards.engineeringPoints);
}

// Carry-over and the example car.

void S1BuildEditorController::KeepInheritedBlueprint() {
    // Over an own design that could not be read, the carried one takes its place: that text is set
    // aside first, never lost.
    _session.ReplaceUnreadableStoredDesign();
    _session.CloseInheritanceChoice();
    _session.SetMessage(InheritanceChoice::KeptText(_level.id));
    // With the card closed this stores the carried design as this level's own.
    RefreshView();
}

void S1BuildEditorController::ClearInheritedBlueprint() {
    // One undo step back to the carried design; the prompt is still open, so this refresh stores nothing.
    Execute([](EditableBlueprint& blueprint) { return BlueprintOperations::Clear(blueprint); }, "", "");
    _session.CloseInheritanceChoice();
    _session.SetMessage(InheritanceChoice::ClearedText);
    RefreshView();
}

void S1BuildEditorController::LoadExampleCar() {
    const BuildRules& buildRules = _session.Rules();
    const S0PrototypeConfig& prototypeConfig = _session.Config();
    Execute(
        [&](EditableBlueprint& blueprint) {
            return ExampleCar::Build(blueprint, buildRules, prototypeConfig);
        },
        ExampleCar::LoadedText, ExampleCar::RefusedText);
}

} // namespace game
