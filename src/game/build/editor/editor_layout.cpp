// The editor's GUI bands from the screen and its safe area.
#include "game/build/editor/editor_layout.hpp"

#include "game/ui/gui_scale.hpp"

#include <algorithm>

namespace game {

// The scale is worked out once from the raw arguments, so the bands and the pointer tests all
// share one value.
EditorLayout::EditorLayout(float screenHeight, Rect safeArea)
    : _screenHeight(screenHeight), _safe(safeArea),
      _scale(GuiScale::ForScreen(screenHeight, safeArea.width, safeArea.height).Value()) {}

Rect EditorLayout::TopBar() const {
    return {Left(), Top(), Width(), TopBarHeight * _scale};
}

Rect EditorLayout::Dock(bool testRun) const {
    // The dock grows upward from the safe area's bottom: at scale 1 with Bottom() 900, its top is
    // 818 while editing and 710 in a test run.
    const float height = (testRun ? TestRunDockHeight : DockHeight) * _scale;
    return {Left(), Bottom() - height, Width(), height};
}

Rect EditorLayout::Drawer() const {
    const float top = Top() + TopBarHeight * _scale;
    const float dockTop = Bottom() - DockHeight * _scale;
    // Bar and dock together take 192 · scale; a shorter safe area gives an empty drawer, not a
    // negative height.
    return {Left() + Width() - DrawerWidth * _scale, top, DrawerWidth * _scale,
            std::max(dockTop - top, 0.0f)};
}

} // namespace game
