// The editor scene's dressing: the backdrop, the build area, the assembly curtain with its grid, the
// example-car guide and the tools' snap and stroke markers; the backdrop and the curtain follow the camera.
#pragma once

#include "game/build/editor/editor_layout.hpp"
#include "game/domain/build_rules.hpp"
#include "game/domain/rgba.hpp"
#include "game/flow/s2_level_definition.hpp"
#include "host/render/line_renderer.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/scene/game_object.hpp"
#include "host/scene/ref.hpp"

#include <string>
#include <vector>

namespace host {
class Camera;
class GameObject;
class LineRenderer;
class Resources;
class Scene;
class SpriteRenderer;
} // namespace host

namespace game {

/// The markers the tools show while a gesture is on, made with the dressing and handed to the tools.
struct InteractionMarkers {
    host::GameObject* snapPoint = nullptr;
    host::LineRenderer* snapLine = nullptr;
    host::GameObject* drawStart = nullptr;
    host::GameObject* drawEnd = nullptr;
    host::GameObject* editHandle = nullptr;
};

class EditorDressing {
public:
    /// Makes the backdrop (under `owner` when no picture is found), the build area, the curtain, the guide
    /// and the markers, in that order; `buildArea` is the level's own build area (drawn faintly) and
    /// `courseRight` the right edge of the strip the camera may show.
    InteractionMarkers Create(host::Scene& scene, host::GameObject& owner, host::Resources& resources,
                              const S2LevelDefinition& level, const Rect& buildArea, float courseRight,
                              host::Camera* camera);
    void RefreshArtBackdrop(host::Camera* camera);
    /// Shows the curtain (and hides the course); it fills the view and widens the build bounds to the
    /// canvas the GUI leaves visible (only a window wider than the editor's widest screen shows canvas
    /// beyond the camera's reach the bounds start at).
    void RefreshAssemblyCurtain(host::Camera* camera, const EditorLayout& layout, BuildRules& rules);
    /// Hides the curtain and shows the course (nothing changes before the curtain and a camera are there).
    void HideAssemblyCurtain(host::Camera* camera);

    host::GameObject* Curtain() const { return _assemblyCurtain.Get(); }
    host::GameObject* ExampleGuide() const { return _exampleGuide.Get(); }
    /// The course, made by the scene and hidden behind the curtain.
    void SetGround(host::GameObject* ground) { _ground = ground; }
    host::GameObject* Ground() const { return _ground.Get(); }
    std::vector<host::SpriteRenderer*> GridLines() const;

private:
    void CreateWorkshopBackdrop(host::GameObject& owner, host::Resources& resources,
                                const S2LevelDefinition& level, float courseRight, host::Camera* camera);
    void CreateBuildArea(const Rect& area);
    void CreateAssemblyCurtain();
    void CreateExampleGuide();
    InteractionMarkers CreateInteractionFeedback();
    static void ExpandBuildBoundsToAssemblyCanvas(host::Camera& camera, const EditorLayout& layout,
                                                  BuildRules& rules);
    host::SpriteRenderer& CreateCurtainLine(std::string name, int order);
    host::GameObject& CreateMarker(std::string name, float diameter, Rgba color, int order);
    static void FadeGuide(host::GameObject& root, float alpha);

    host::Scene* _scene = nullptr;
    host::Ref<host::GameObject> _ground;
    host::Ref<host::GameObject> _artBackdrop;
    host::Ref<host::SpriteRenderer> _artBackdropView;
    host::Ref<host::GameObject> _assemblyCurtain;
    host::Ref<host::SpriteRenderer> _assemblyCurtainBackground;
    std::vector<host::Ref<host::SpriteRenderer>> _assemblyGridLines;
    host::Ref<host::GameObject> _exampleGuide;
};

} // namespace game
