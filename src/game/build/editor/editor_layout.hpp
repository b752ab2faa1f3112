// Where the editor's top bar, bottom dock and build drawer sit on the screen, from the screen size and the
// safe area. The same numbers decide which pointer samples the canvas ignores and where the HUD draws.
#pragma once

#include "game/domain/rect.hpp"
#include "game/domain/vec2.hpp"

namespace game {

/// A value computed afresh whenever it is needed. GUI rectangles are pixels from the top left, y down;
/// screen points are pixels from the bottom left, y up, as the pointer reports them.
class EditorLayout {
public:
    static constexpr float TopBarHeight = 110.0f;
    static constexpr float DockHeight = 82.0f;
    static constexpr float TestRunDockHeight = 190.0f;
    static constexpr float DrawerWidth = 390.0f;

    /// `safeArea` in screen pixels with y measured up from the bottom, as the platform reports it.
    EditorLayout(float screenHeight, Rect safeArea);

    /// Screen height / 900, clamped to 1 … 1.6, and smaller where the layout would not fit the safe area
    /// (GuiScale::ForScreen): every GUI length is multiplied by it.
    float Scale() const { return _scale; }
    float ScreenHeight() const { return _screenHeight; }
    /// The safe area as the platform reports it (y up).
    Rect SafeArea() const { return _safe; }
    /// Left edge, width, top and bottom of the safe area in GUI pixels.
    float Left() const { return _safe.x; }
    float Width() const { return _safe.width; }
    float Top() const { return _screenHeight - (_safe.y + _safe.height); }
    float Bottom() const { return _screenHeight - _safe.y; }

    /// A phone held upright: the assembly canvas and the course need the screen turned.
    bool Upright() const { return _safe.height > _safe.width; }

    /// GUI rectangles.
    Rect TopBar() const;
    /// The dock is taller while a test run is on.
    Rect Dock(bool testRun) const;
    /// The open drawer: from under the top bar down to the top of the editing dock.
    Rect Drawer() const;

    /// Pointer bands, screen points (y up), the strict limits the canvas uses.
    bool InTopBar(Vec2 screen) const { return screen.y > _safe.YMax() - TopBarHeight * _scale; }
    bool InDock(Vec2 screen) const { return screen.y < _safe.y + DockHeight * _scale; }
    bool InDrawer(Vec2 screen) const { return screen.x > _safe.XMax() - DrawerWidth * _scale; }
    /// Whether a pointer sample there belongs to the GUI rather than the canvas.
    bool IsOverGui(Vec2 screen, bool drawerExpanded) const {
        return InDock(screen) || InTopBar(screen) || (drawerExpanded && InDrawer(screen));
    }

    /// The corners (screen points, y up) of the canvas left visible by the editing dock, the top bar and
    /// the open drawer: lower left, then upper right.
    Vec2 CanvasLowerLeft() const { return {_safe.x, _safe.y + DockHeight * _scale}; }
    Vec2 CanvasUpperRight() const {
        return {_safe.XMax() - DrawerWidth * _scale, _safe.YMax() - TopBarHeight * _scale};
    }

private:
    float _screenHeight;
    Rect _safe;
    float _scale;
};

} // namespace game
