// The editor scene's dressing: the backdrop, the build area, the assembly curtain with its grid, the
// example-car guide and the snap and stroke markers; the backdrop and the curtain follow the camera.
#include "game/build/editor/editor_dressing.hpp"

#include "game/build/editor/editor_camera.hpp"
#include "game/build/editor/example_car.hpp"
#include "game/domain/text_format.hpp"
#include "game/level/backdrop_art.hpp"
#include "game/vehicle/prototype_sprites.hpp"
#include "game/vehicle/sci_fi_visuals.hpp"
#include "game/vehicle/sprite_child.hpp"
#include "host/render/camera.hpp"
#include "host/render/line_renderer.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/resources/resources.hpp"
#include "host/scene/scene.hpp"

#include <algorithm>
#include <string_view>

namespace game {

namespace {

constexpr float DefaultGoalX = 24.0f;
constexpr int VerticalGridLines = 15;
constexpr int HorizontalGridLines = 9;
constexpr float GridLineThickness = 0.018f;
constexpr Rgba CurtainColor{0.025f, 0.065f, 0.105f, 1.0f};
constexpr float GuideAlpha = 0.2f;

Rgba WithAlpha(Rgba color, float alpha) {
    color.a = alpha;
    return color;
}

} // namespace

InteractionMarkers EditorDressing::Create(host::Scene& scene, host::GameObject& owner,
                                          host::Resources& resources, const S2LevelDefinition& level,
                                          const Rect& buildArea, float courseRight, host::Camera* camera) {
    _scene = &scene;
    CreateWorkshopBackdrop(owner, resources, level, courseRight, camera);
    CreateBuildArea(buildArea);
    CreateAssemblyCurtain();
    CreateExampleGuide();
    return CreateInteractionFeedback();
}

std::vector<host::SpriteRenderer*> EditorDressing::GridLines() const {
    std::vector<host::SpriteRenderer*> lines;
    for (const auto& line : _assemblyGridLines)
        lines.push_back(line.Get());
    return lines;
}

void EditorDressing::CreateWorkshopBackdrop(host::GameObject& owner, host::Resources& resources,
                                            const S2LevelDefinition& level, float courseRight,
                                            host::Camera* camera) {
    host::Scene& scene = *_scene;
    std::shared_ptr<host::Sprite> picture = resources.LoadSprite(BackdropArt::PictureName);
    if (picture) {
        host::GameObject& art = scene.CreateObject("Workshop Backdrop Art");
        host::SpriteRenderer& view = art.AddComponent<host::SpriteRenderer>();
        view.SetSprite(picture);
        view.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        view.SetSortingOrder(-100);
        _artBackdrop = &art;
        _artBackdropView = &view;
        RefreshArtBackdrop(camera);
        return;
    }
    // Without the picture a painted wall stands behind the whole course; it never moves. Its two small
    // wall panels would hang over the road in a run, so they stay dark.
    const float g = level.id > 0 && level.goalX > 0.0f ? level.goalX : DefaultGoalX;
    host::GameObject& wall = SciFiVisuals::CreateWorkshopBackdrop(owner, {(g - 2.0f) * 0.5f, 2.6f},
                                                                  {std::max(g + 12.0f, 16.0f), 8.4f}, -30);
    for (std::string_view panel : {"DiagnosticPanel", "DiagnosticGlow", "WarningPanel", "WarningGlow"})
        if (host::GameObject* part = wall.FindChild(panel))
            part->SetActive(false);
    // Behind the wall, a plain sky past every view the camera allows (the widest zoom on the widest
    // screen), so no pan or zoom shows bare clear colour beside the wall or past the course's end.
    constexpr float WidestAspect = 3.0f;
    const float reach = EditorCamera::MaxOrthographicSize * WidestAspect;
    const float left = EditorCamera::CourseLeftLimit - reach;
    const float right = courseRight + reach;
    host::GameObject& sky = scene.CreateObject("Workshop Sky");
    sky.SetPosition({(left + right) * 0.5f, 2.6f, 0.0f});
    sky.SetLocalScale({right - left, 2.0f * (EditorCamera::MaxOrthographicSize + 8.0f)});
    host::SpriteRenderer& skyView = sky.AddComponent<host::SpriteRenderer>();
    skyView.SetSprite(PrototypeSprites::White());
    skyView.SetColor(SciFiVisuals::BackdropPanel);
    skyView.SetSortingOrder(-40);
}

void EditorDressing::RefreshArtBackdrop(host::Camera* camera) {
    host::GameObject* art = _artBackdrop.Get();
    host::SpriteRenderer* view = _artBackdropView.Get();
    if (art == nullptr || view == nullptr || !view->GetSprite() || camera == nullptr)
        return;
    BackdropArt::FitToView(*view, *camera);
}

void EditorDressing::CreateBuildArea(const Rect& bounds) {
    host::GameObject& area = _scene->CreateObject("Build Area");
    area.SetPosition({bounds.x + bounds.width * 0.5f, bounds.y + bounds.height * 0.5f, 0.0f});
    area.SetLocalScale({bounds.width, bounds.height});
    host::SpriteRenderer& view = area.AddComponent<host::SpriteRenderer>();
    view.SetSprite(PrototypeSprites::White());
    view.SetColor(WithAlpha(SciFiVisuals::Cyan, 0.035f));
    view.SetSortingOrder(-5);
}

void EditorDressing::CreateAssemblyCurtain() {
    host::Scene& scene = *_scene;
    host::GameObject& curtain = scene.CreateObject("Vehicle Assembly Curtain");
    _assemblyCurtain = &curtain;
    host::GameObject& background = scene.CreateObject("Curtain", &curtain);
    host::SpriteRenderer& backgroundView = background.AddComponent<host::SpriteRenderer>();
    backgroundView.SetSprite(PrototypeSprites::White());
    backgroundView.SetColor(CurtainColor);
    backgroundView.SetSortingOrder(-4);
    _assemblyCurtainBackground = &backgroundView;
    _assemblyGridLines.clear();
    for (int i = 0; i < VerticalGridLines; ++i)
        _assemblyGridLines.emplace_back(&CreateCurtainLine(Format("GridV_{0}", {i}), -3));
    for (int i = 0; i < HorizontalGridLines; ++i)
        _assemblyGridLines.emplace_back(&CreateCurtainLine(Format("GridH_{0}", {i}), -3));
    curtain.SetActive(false);
}

host::SpriteRenderer& EditorDressing::CreateCurtainLine(std::string name, int order) {
    // Made straight under the curtain, so its local placement is the one it is created with.
    host::GameObject& line =
        AddSpriteChild(*_assemblyCurtain.Get(), std::move(name), {0.0f, 0.0f}, {1.0f, 1.0f}, 0.0f,
                       PrototypeSprites::White(), WithAlpha(SciFiVisuals::Cyan, 0.11f), order);
    return *line.GetComponent<host::SpriteRenderer>();
}

void EditorDressing::RefreshAssemblyCurtain(host::Camera* camera, const EditorLayout& layout,
                                            BuildRules& rules) {
    host::GameObject* curtain = _assemblyCurtain.Get();
    if (curtain == nullptr || camera == nullptr)
        return;
    curtain->SetActive(true);
    if (host::GameObject* ground = _ground.Get())
        ground->SetActive(false);

    ExpandBuildBoundsToAssemblyCanvas(*camera, layout, rules);
    const float h = 2.0f * camera->OrthographicSize();
    const float w = h * std::max(camera->Aspect(), 1.0f);
    const host::Vec3 cameraPosition = camera->Object().Position();
    curtain->SetPosition({cameraPosition.x, cameraPosition.y, 1.0f});
    if (host::SpriteRenderer* background = _assemblyCurtainBackground.Get())
        background->Object().SetLocalScale({w + 0.5f, h + 0.5f});
    // Decoration tied to the view, not the snapping grid: the lines stay put on the screen.
    for (std::size_t i = 0; i < _assemblyGridLines.size(); ++i) {
        host::SpriteRenderer* line = _assemblyGridLines[i].Get();
        if (line == nullptr)
            continue;
        host::GameObject& object = line->Object();
        if (i < VerticalGridLines) {
            const float t = static_cast<float>(i) / (VerticalGridLines - 1);
            object.SetLocalPosition({-0.46f * w + 0.92f * w * t, 0.0f, 0.0f});
            object.SetLocalScale({GridLineThickness, 0.78f * h});
        } else {
            const float t = static_cast<float>(i - VerticalGridLines) / (HorizontalGridLines - 1);
            object.SetLocalPosition({0.0f, -0.36f * h + 0.72f * h * t, 0.0f});
            object.SetLocalScale({0.92f * w, GridLineThickness});
        }
    }
}

void EditorDressing::HideAssemblyCurtain(host::Camera* camera) {
    host::GameObject* curtain = _assemblyCurtain.Get();
    if (curtain == nullptr || camera == nullptr)
        return;
    // Every frame of a run asks again; the curtain is then already hidden and the course shown.
    if (curtain->ActiveSelf())
        curtain->SetActive(false);
    host::GameObject* ground = _ground.Get();
    if (ground != nullptr && !ground->ActiveSelf())
        ground->SetActive(true);
}

void EditorDressing::ExpandBuildBoundsToAssemblyCanvas(host::Camera& camera, const EditorLayout& layout,
                                                       BuildRules& rules) {
    // The canvas the dock, the top bar and the open drawer leave visible: the same bands the pointer
    // ignores. The bounds only ever grow, and only for this scene (the rules are its own copy); within
    // the editor's widest screen they already hold every view, so this widens only on wider windows.
    const Vec2 a = camera.ScreenToWorld(layout.CanvasLowerLeft());
    const Vec2 b = camera.ScreenToWorld(layout.CanvasUpperRight());
    if (!(a.x < b.x && a.y < b.y))
        return;
    Rect& bounds = rules.buildBounds;
    const float left = std::min(bounds.x, a.x);
    const float bottom = std::min(bounds.y, a.y);
    const float right = std::max(bounds.XMax(), b.x);
    const float top = std::max(bounds.YMax(), b.y);
    bounds = {left, bottom, right - left, top - bottom};
}

void EditorDressing::CreateExampleGuide() {
    host::GameObject& guide = _scene->CreateObject("Example Car Guide");
    _exampleGuide = &guide;
    // Where the example car's wheels and engine sit.
    FadeGuide(SciFiVisuals::CreateWheelVisual(guide, "左轮廓", ExampleCar::RearWheel, 0.9f, true, 1),
              GuideAlpha);
    FadeGuide(SciFiVisuals::CreateWheelVisual(guide, "右轮廓", ExampleCar::FrontWheel, 0.9f, true, 1),
              GuideAlpha);
    FadeGuide(
        SciFiVisuals::CreateEngineVisual(guide, "发动机轮廓", ExampleCar::Engine, {0.62f, 0.46f}, true, 1),
        GuideAlpha);
}

void EditorDressing::FadeGuide(host::GameObject& root, float alpha) {
    for (host::SpriteRenderer* view : root.GetComponentsInChildren<host::SpriteRenderer>(true)) {
        Rgba color = view->Color();
        color.a *= alpha;
        view->SetColor(color);
    }
}

InteractionMarkers EditorDressing::CreateInteractionFeedback() {
    InteractionMarkers markers;
    markers.snapPoint = &CreateMarker("Snap Point", 0.28f, SciFiVisuals::Cyan, 32);
    markers.snapPoint->SetActive(false);

    host::GameObject& lineObject = _scene->CreateObject("Snap Connection");
    host::LineRenderer& line = lineObject.AddComponent<host::LineRenderer>();
    line.SetStartWidth(0.045f);
    line.SetEndWidth(0.045f);
    line.SetStartColor(SciFiVisuals::CyanSoft);
    line.SetEndColor(SciFiVisuals::CyanSoft);
    line.SetSortingOrder(31);
    lineObject.SetActive(false);
    markers.snapLine = &line;

    markers.drawStart = &CreateMarker("Draw Start", 0.24f, SciFiVisuals::Cyan, 29);
    markers.drawEnd = &CreateMarker("Draw End", 0.2f, SciFiVisuals::Orange, 30);
    markers.editHandle = &CreateMarker("Edit Handle", 0.34f, WithAlpha(SciFiVisuals::Orange, 0.72f), 30);
    for (host::GameObject* marker : {markers.drawStart, markers.drawEnd, markers.editHandle})
        marker->SetActive(false);
    return markers;
}

host::GameObject& EditorDressing::CreateMarker(std::string name, float diameter, Rgba color, int order) {
    host::GameObject& marker = _scene->CreateObject(std::move(name));
    marker.SetLocalScale({diameter, diameter});
    host::SpriteRenderer& view = marker.AddComponent<host::SpriteRenderer>();
    view.SetSprite(PrototypeSprites::Circle());
    view.SetColor(color);
    view.SetSortingOrder(order);
    return marker;
}

} // namespace game
