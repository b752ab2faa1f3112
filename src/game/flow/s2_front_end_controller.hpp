// The front end "S2_Frontend": the home page, the level page with its cards and detail panel, and the
// settings overlay, all drawn in every GUI pass from the stored progress and the level table.
#pragma once

#include "game/flow/front_end_styles.hpp"
#include "game/flow/s2_level_definition.hpp"
#include "game/flow/s2_progress.hpp"
#include "game/flow/s2_session.hpp"
#include "game/level/backdrop_art.hpp"
#include "host/math/rect.hpp"
#include "host/render/texture2d.hpp"
#include "host/scene/component.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace host {
class Gui;
}

namespace game {

class S2FrontEndController : public host::Component {
public:
    enum class Page : std::uint8_t { Home = 0, Levels = 1 };

    static constexpr const char* SceneName = "S2_Frontend";
    static constexpr const char* EditorSceneName = "S1_BuildEditor";
    static constexpr const char* BackdropPictureName = BackdropArt::PictureName;

    Page CurrentPage() const { return _page; }
    std::int32_t SelectedLevel() const { return _selectedLevel; }
    bool SettingsOpen() const { return _settings; }

    /// The level the home page offers: the first unlocked, available level without stars; else the
    /// highest unlocked available one; else level 1.
    static const S2LevelDefinition& RecommendedLevel(S2Progress progress);
    /// How many of levels 1–4 have at least one star.
    static std::int32_t CompletedLevelCount(S2Progress progress);
    /// The stars of levels 1–10 together.
    static std::int32_t TotalStars(S2Progress progress);
    /// "★★☆" for 2 stars: k black stars, then white ones up to three.
    static std::string StarRow(std::int32_t stars);

    /// Remembers the level for the editor and asks for the editor scene (which takes over at the end
    /// of this frame).
    void EnterLevel(std::int32_t id);
    /// The screen's back (Escape, a phone's back gesture): closes the settings, else leaves the level
    /// page for the home page. False on the bare home page, where there is nothing to go back to.
    bool Back();

    /// The styles, veils and thumbnails of the last build; all empty before the first GUI pass.
    const FrontEndStyles& Styles() const { return _styles; }
    float StyleScale() const { return _styles.styleScale; }
    const host::Texture2D* WorkshopBackdrop() const { return _workshopBackdrop.get(); }

protected:
    void Start() override;
    void Update() override;
    void OnGui() override;

private:
    /// The GUI scale of this screen and its safe area.
    GuiScale Scale() const;
    /// The player's progress and the run's level choice, as the runtime hands them to this scene.
    S2Progress Progress() const;
    S2Session Session() const;
    /// Where a page draws: the GUI and the safe area's left, top, width and height (GUI pixels).
    struct PageArea {
        host::Gui& gui;
        float l;
        float t;
        float w;
        float h;
    };
    /// Every page starts alike: its area, with the backdrop picture (if any) drawn over all of it.
    PageArea BeginPage(const host::Rect& safe, float top);
    void EnsureStyles();
    void DrawHome(const host::Rect& safe, float top, float scale);
    void DrawLevels(const host::Rect& safe, float top, float scale);
    void DrawSettings(const host::Rect& safe, float top, float scale);
    void DrawLevelCard(std::int32_t id, float x, float y, float width, float height, float scale);
    void DrawDetails(float x, float y, float width, float height, float scale);
    void DrawBackdrop(const host::Rect& area);
    /// The whole screen in GUI pixels: what the page's colour and pictures cover.
    host::Rect FullScreen() const;

    Page _page = Page::Home;
    std::int32_t _selectedLevel = 1;
    bool _settings = false;
    // The styles (background … route), the scale they were built for, the two veils and the level
    // thumbnails, all made by the styles' own rebuild rule.
    FrontEndStyles _styles;
    std::shared_ptr<host::Texture2D> _workshopBackdrop;
};

} // namespace game
