// The editor controller's core: scene start, the per-frame dispatch from pointer to tool, Execute (the one
// road every edit takes) and RefreshView.
#include "game/build/editor/s1_build_editor_controller.hpp"

#include "game/build/blueprint_view.hpp"
#include "game/domain/blueprint_metrics_calculator.hpp"
#include "game/domain/text_format.hpp"
#include "game/flow/level_build_rules.hpp"
#include "game/flow/s2_progress.hpp"
#include "game/flow/s2_session.hpp"
#include "game/input/gesture_router.hpp"
#include "game/level/s0_scenario_factory.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"
#include "host/gui/gui.hpp"
#include "host/render/camera.hpp"
#include "host/render/line_renderer.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/scene/scene.hpp"
#include "host/screen/screen.hpp"
#include "host/time/time.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game {

namespace {

constexpr float PinchZoomPerPixel = -0.008f;
constexpr float WheelZoomPerNotch = -0.5f;
constexpr int PreviewOrder = 20;
constexpr int GhostOrder = 30;

} // namespace

void S1BuildEditorController::EditorConfigure(const S0PrototypeConfig& prototypeConfig,
                                              const BuildRules& buildRules) {
    config = prototypeConfig;
    rules = buildRules;
}

void S1BuildEditorController::Start() {
    host::Scene& scene = GetScene();
    _camera = host::Camera::Main(scene);
    if (host::Camera* camera = _camera.Get())
        camera->SetBackgroundColor(SciFiVisuals::Background);
    _level = S2Session::CurrentLevel();
    // `rules` came in as the scene's asset; from here on it is this scene's own copy, fitted to the level.
    rules = LevelBuildRules(rules, _level);
    ResetEditorCamera();
    _gestures = &Object().AddComponent<GestureRouter>();

    std::optional<EditableBlueprint> design = S2Progress::LoadBlueprint(_level.id);
    _keepUnreadableStoredDesign = !design && S2Progress::HasStoredBlueprint(_level.id);
    _awaitingInheritanceChoice = false;
    if (!design) {
        std::optional<EditableBlueprint> previous =
            _level.id >= 2 ? S2Progress::LoadBlueprint(_level.id - 1) : std::nullopt;
        if (previous) {
            design = previous->Clone();
            _awaitingInheritanceChoice = true;
        } else {
            design.emplace();
            design->id = Format("level-{0}-player", {_level.id});
        }
    }
    _history.emplace(std::move(*design));
    _history->Changed().Add([this] {
        // The first change replaces the unreadable text: it is set aside first, never lost.
        if (std::exchange(_keepUnreadableStoredDesign, false))
            S2Progress::SetAsideBlueprint(_level.id);
        _readout.reset();
        RefreshView();
    });

    _view = &scene.CreateObject("Editable Blueprint").AddComponent<BlueprintView>();

    host::LineRenderer& preview = scene.CreateObject("Draw Preview").AddComponent<host::LineRenderer>();
    preview.SetStartWidth(config.beamThickness);
    preview.SetEndWidth(config.beamThickness);
    preview.SetStartColor(SciFiVisuals::Orange);
    preview.SetEndColor(SciFiVisuals::Orange);
    preview.SetSortingOrder(PreviewOrder);
    preview.SetPositionCount(0);
    _preview = &preview;

    host::GameObject& ghost = scene.CreateObject("Part Ghost");
    host::SpriteRenderer& ghostView = ghost.AddComponent<host::SpriteRenderer>();
    ghostView.SetSortingOrder(GhostOrder);
    ghost.SetActive(false);
    _ghost = &ghost;
    _ghostView = &ghostView;

    // The editor hides the guide markers: the course is scenery behind the canvas here.
    _ground = &S0ScenarioFactory::CreateGround(scene, _level.scenario, _level.course, config, _level.goalX,
                                               _level.checkpointXs, false);

    CreateWorkshopBackdrop();
    CreateBuildArea();
    CreateAssemblyCurtain();
    CreateExampleGuide();
    CreateInteractionFeedback();

    if (_keepUnreadableStoredDesign)
        _message = UnreadableDesignText;
    _engineeringPoints = S2Progress::EngineeringPoints();
    SeedConstructionMilestones();
    RefreshView();
}

void S1BuildEditorController::Update() {
    if (_rewardToastTime > 0.0f) {
        const float dt = Host().time->UnscaledDeltaTime();
        _rewardToastTime = std::max(_rewardToastTime - dt, 0.0f);
    }
    RefreshArtBackdrop();
    RefreshAssemblyCurtain();

    // While the carry-over prompt is open only its buttons act, in the GUI pass; held upright, the
    // canvas waits for the phone to be turned.
    if (_awaitingInheritanceChoice || (!_simulating && Layout().Upright()))
        return;
    // A test run owns the frame: no editing and no camera input while the car drives.
    if (_simulating) {
        MonitorSimulation();
        return;
    }

    GestureRouter* gestures = _gestures.Get();
    if (gestures == nullptr)
        return;
    Vec2 midpoint;
    float distanceDelta = 0.0f;
    if (gestures->TryGetPinch(midpoint, distanceDelta))
        ZoomBy(distanceDelta * PinchZoomPerPixel);
    const float scroll = gestures->MouseScroll();
    if (std::abs(scroll) > 0.001f)
        ZoomBy(scroll * WheelZoomPerNotch);

    PointerSample pointer;
    if (!gestures->TryGetPrimary(pointer))
        return;
    // A sample over the top bar, the dock or the open drawer is the GUI's, whatever its phase: a drag
    // released there never delivers its release to the tool.
    if (Layout().IsOverGui(pointer.ScreenPosition(), _drawerExpanded))
        return;
    // A press on a floating card (onboarding, concept, check) belongs to the card, not the tool beneath.
    if (pointer.Phase() == PointerPhase::Down)
        _gestureOnGui = ActiveGui().IsOverControl(
            {pointer.ScreenPosition().x, ScreenHeight() - pointer.ScreenPosition().y});
    if (_gestureOnGui) {
        if (pointer.Phase() == PointerPhase::Up)
            _gestureOnGui = false;
        return;
    }
    host::Camera* camera = _camera.Get();
    const Vec2 world = camera != nullptr ? camera->ScreenToWorld(pointer.ScreenPosition()) : Vec2();

    switch (_tool) {
    case BuildTool::Frame:
        HandleDraw(pointer, world);
        break;
    case BuildTool::SmallWheel:
    case BuildTool::LargeWheel:
    case BuildTool::Engine:
        HandlePart(pointer, world);
        break;
    case BuildTool::Move:
        HandleMove(pointer, world);
        break;
    case BuildTool::Delete:
        HandleDelete(pointer, world);
        break;
    case BuildTool::View:
        HandlePan(pointer);
        break;
    }
}

void S1BuildEditorController::Execute(const BlueprintHistory::Mutation& action, std::string_view success,
                                      std::string_view failure) {
    // On success the history raises Changed before it returns, so the view, the stored copy and the
    // milestones are already up to date here.
    if (!_history->Execute(action)) {
        _message = failure;
        return;
    }
    const float cost = BlueprintMetricsCalculator::Calculate(_history->Current().ToRuntime(), config).Cost();
    if (cost > rules.budget + BuildRules::BudgetTolerance)
        _message = Format("材料超出：超过预算 {0:F1} C，请减少材料后发车", {cost - rules.budget});
    else
        _message = success;
}

void S1BuildEditorController::RefreshView() {
    if (BlueprintView* view = _view.Get())
        view->Rebuild(_history->Current(), config, &rules);
    if (host::GameObject* guide = _exampleGuide.Get())
        guide->SetActive(_showExampleGuide && _history->Current().beams.empty());
    const bool hasLevel = _level.id > 0;
    // Nothing is stored while the carry-over prompt is open: the player has not taken the copy yet. A
    // stored text that could not be read is not replaced by the blank design that stands in for it.
    if (hasLevel && !_awaitingInheritanceChoice && !_keepUnreadableStoredDesign)
        S2Progress::SaveBlueprint(_level.id, _history->Current());
    if (hasLevel)
        EvaluateConstructionMilestones();
}

EditorLayout S1BuildEditorController::Layout() const {
    const host::Screen& screen = *Host().screen;
    return EditorLayout(static_cast<float>(screen.Height()), screen.SafeArea());
}

float S1BuildEditorController::ScreenHeight() const {
    return static_cast<float>(Host().screen->Height());
}

} // namespace game
