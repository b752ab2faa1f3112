// The scale of the front end's and the editor's GUI: every length and font size grows with the screen
// height, from 1.0 at 900 px up to 1.6.
#pragma once

namespace game {

class GuiScale {
public:
    static constexpr float ReferenceHeight = 900.0f;
    static constexpr float Smallest = 1.0f;
    static constexpr float Largest = 1.6f;

    /// screen height / 900, clamped to 1.0 … 1.6.
    static GuiScale ForScreenHeight(float screenHeight);

    constexpr GuiScale() = default;
    explicit constexpr GuiScale(float scale) : _scale(scale) {}

    constexpr float Value() const { return _scale; }
    /// `value` × scale, rounded to the nearest whole number with exact halves to the even one.
    int Size(float value) const;

private:
    float _scale = 1.0f;
};

} // namespace game
