// The scale of the front end's and the editor's GUI: every length and font size grows with the screen
// height, from 1.0 at 900 px up to 1.6, and shrinks (down to 0.6) where the layout would not fit.
#pragma once

namespace game {

class GuiScale {
public:
    static constexpr float ReferenceHeight = 900.0f;
    static constexpr float Smallest = 1.0f;
    static constexpr float Largest = 1.6f;
    /// The smallest safe area the pages, the editor and its cards are laid out for at scale 1.
    static constexpr float LayoutWidth = 1280.0f;
    static constexpr float LayoutHeight = 720.0f;
    /// Below this the text grows too small to read; a smaller screen gets a cramped layout instead.
    static constexpr float FitFloor = 0.6f;

    /// screen height / 900, clamped to 1.0 … 1.6.
    static GuiScale ForScreenHeight(float screenHeight);
    /// The scale of the screen height, made smaller where the layout at that scale would not fit the safe
    /// area (a laptop under 1280 × 720, a phone held upright): the largest scale at which it fits, but
    /// never below 0.6.
    static GuiScale ForScreen(float screenHeight, float safeWidth, float safeHeight);

    constexpr GuiScale() = default;
    explicit constexpr GuiScale(float scale) : _scale(scale) {}

    constexpr float Value() const { return _scale; }
    /// `value` × scale, rounded to the nearest whole number with exact halves to the even one.
    int Size(float value) const;

private:
    float _scale = 1.0f;
};

} // namespace game
