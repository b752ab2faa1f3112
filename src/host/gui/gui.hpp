// The immediate-mode GUI: boxes, labels, buttons and textures in pixel rectangles with styles.
// The runtime runs the scene's GUI code once per pointer event of the frame and once more to paint.
#pragma once

#include "host/gui/gui_draw_record.hpp"
#include "host/gui/gui_skin.hpp"
#include "host/math/vec2.hpp"
#include "host/render/render_device.hpp"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Scene;
class Input;
class Screen;
class FontSet;
class TextCache;

enum class ScaleMode : std::uint8_t {
    StretchToFill, // fills the rectangle, ignoring the texture's aspect
    ScaleToFit,    // the whole texture, as large as fits, centred
    ScaleAndCrop,  // covers the rectangle, centred, the overflow cut off
};

/// Whether a box takes presses. A blocking box is a modal backdrop or card: nothing beneath it gets a
/// press. A pass-through box is only paint (a dimming veil over a card, a chip, an accent rail): the
/// buttons beneath it keep taking presses and showing hover, as if it were not there.
enum class BoxPresses : std::uint8_t { Block, PassThrough };

/// GUI coordinates are device pixels with the origin at the top left, y down.
///
/// Passes. The controls are only valid inside a pass (inside OnGui). Pointer passes move no pixels;
/// the paint pass draws. Code therefore runs several times per frame and must not assume otherwise.
///
/// Presses. The pointer is the mouse's left button, or the first finger down on a touch screen
/// (further fingers are ignored until it lifts); hover shows only for a mouse. Every pass records the
/// rectangles that take presses in drawing order: boxes and buttons (labels, textures and
/// pass-through boxes do not).
/// When the pointer goes down, the press goes to the topmost such rectangle under it in the previous
/// pass — a complete list of what is on screen, so an element drawn later in the pass still wins. A
/// box taking it blocks everything beneath. A button reports true once, in the pass of the release,
/// when the release lands on it and it is still the topmost there; a press that began elsewhere
/// never fires it. A button is known across passes by its rectangle (and its order among buttons in
/// the same rectangle), so a button that moves while held loses the press.
class Gui {
public:
    Gui(RenderDevice& device, Input& input, Screen& screen);
    ~Gui();
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    /// One frame's GUI: a pass per pointer event of the frame (consecutive moves coalesced),
    /// then the painting pass.
    void RunPasses(Scene& scene);
    /// Only the pointer passes of a frame, for a frame that is not drawn: presses still land, nothing
    /// is painted and the last paint pass's records stay as they were.
    void RunPointerPasses(Scene& scene);

    /// Null when the game's fonts are installed, else a message naming the package to install.
    /// The game cannot show its text without them and should exit with the message.
    static std::optional<std::string> CheckFonts();
    /// The game's fonts opened for a GUI to draw with (UseFonts); null with the message CheckFonts gives.
    static std::shared_ptr<FontSet> OpenFonts(std::string& error);
    /// Draws text with fonts already opened (the game's check at start opens them), instead of opening
    /// them again on first use; null changes nothing, and so does a GUI that has drawn text already.
    void UseFonts(std::shared_ptr<FontSet> fonts);
    /// The reason this GUI has no fonts, if it has none.
    const std::optional<std::string>& FontError() const {
        Text();
        return _fontError;
    }

    /// The default styles; copy one and change what differs.
    const GuiSkin& Skin() const { return _skin; }

    void Box(const Rect& rect, const GuiStyle& style) { Box(rect, {}, style); }
    void Box(const Rect& rect, std::string_view text, const GuiStyle& style) {
        Box(rect, text, style, BoxPresses::Block);
    }
    void Box(const Rect& rect, const GuiStyle& style, BoxPresses presses) { Box(rect, {}, style, presses); }
    void Box(const Rect& rect, std::string_view text, const GuiStyle& style, BoxPresses presses);
    void Label(const Rect& rect, std::string_view text, const GuiStyle& style);
    /// True in the one pass in which a press on it completes; act at once.
    bool Button(const Rect& rect, std::string_view text, const GuiStyle& style);
    /// Whether the pointer's press went down on the button declared last and is still held (a drag that
    /// began on it and has not been released).
    bool LastButtonHeld() const { return _lastButtonHeld; }
    /// Draws with alpha blending; the tint multiplies every texel. A null texture draws nothing.
    void DrawTexture(const Rect& rect, const Texture2D* texture, ScaleMode mode = ScaleMode::StretchToFill,
                     Color tint = {});

    /// The size of the text with the style's padding, unwrapped.
    Vec2 CalcSize(std::string_view text, const GuiStyle& style);
    /// The height of the text wrapped to the width (less padding) when the style wraps.
    float CalcHeight(std::string_view text, const GuiStyle& style, float width);

    /// Fingers are broader than a mouse pointer: a finger's press that lands on no button takes the
    /// topmost button drawn over what it landed on (a panel, or nothing) whose rectangle, widened and
    /// heightened to at least `pixels` about its centre, holds it. 0 (the default) keeps every button to
    /// its drawn rectangle. Drawing never changes.
    void SetMinimumTouchTarget(float pixels) { _minimumTouchTarget = pixels; }
    float MinimumTouchTarget() const { return _minimumTouchTarget; }

    bool IsPaintPass() const { return _pass == Pass::Paint; }
    /// Button presses completed since the GUI began, counted once each (for the press tick).
    std::uint64_t PressCount() const { return _pressCount; }
    /// Whether a GUI point lies on a blocking box or a button of the last complete pass.
    bool IsOverControl(Vec2 guiPoint) const;

    /// What the last paint pass drew, in drawing order.
    std::span<const GuiDrawRecord> LastPaintRecords() const { return {_records.data(), _recordCount}; }
    /// Strings rendered since start: steady screens add none.
    std::size_t TextRenderCount() const;
    /// The font faces text is drawn with; null when the fonts are missing.
    FontSet* Fonts() const {
        Text();
        return _fonts.get();
    }

private:
    enum class Pass : std::uint8_t { None, Pointer, Paint };
    enum class PointerAction : std::uint8_t { None, Down, Move, Up, Cancel };
    enum class Source : std::uint8_t { None, Mouse, Finger };
    struct Hit {
        Rect rect;
        std::uint64_t id = 0; // 0 for a box: it takes presses only to block them
        std::uint64_t base = 0;
    };
    struct PointerStep {
        PointerAction action = PointerAction::None;
        Vec2 position; // GUI coordinates
        bool finger = false;
    };

    void CollectSteps();
    void RunPointerSteps(Scene& scene);
    void RunPass(Scene& scene, Pass pass, PointerStep step);
    std::uint64_t NextButtonId(const Rect& rect);
    std::uint64_t TopmostAt(const std::vector<Hit>& hits, Vec2 point, bool byFinger = false) const;
    /// The rectangle a finger may press for a button drawn in `rect`.
    Rect TouchReach(const Rect& rect) const;
    void Record(GuiElementKind kind, const Rect& rect, std::string_view text, std::string_view style);
    void DrawStyled(const Rect& rect, std::string_view text, const GuiStyle& style,
                    const GuiStyleState& state);
    void DrawBackground(const Rect& rect, const Texture2D& texture, const RectOffset& border);
    void DrawText(const Rect& content, std::string_view text, const GuiStyle& style, Color color);
    int FontSizeOf(const GuiStyle& style) const;

    RenderDevice& _device;
    Input& _input;
    Screen& _screen;
    GuiSkin _skin;
    /// The text cache, opening the fonts on first use: a GUI that never draws text (the simulation
    /// tools' frames) never pays for finding and opening them. Null when the fonts are missing.
    TextCache* Text() const;

    mutable std::shared_ptr<FontSet> _fonts;
    mutable std::unique_ptr<TextCache> _text;
    mutable std::optional<std::string> _fontError;

    const Scene* _scene = nullptr;
    Pass _pass = Pass::None;
    PointerStep _step;
    std::vector<PointerStep> _steps;
    std::vector<Hit> _hits;         // this pass
    std::vector<Hit> _previousHits; // the last complete pass
    Source _source = Source::None;
    std::int64_t _finger = 0;
    bool _pressActive = false;
    bool _pressByFinger = false;
    float _minimumTouchTarget = 0.0f;
    std::uint64_t _hotId = 0;
    bool _lastButtonHeld = false;
    std::uint64_t _pressCount = 0;
    Vec2 _pointer;                // last primary position, GUI coordinates
    std::optional<Vec2> _hoverAt; // the mouse position while the mouse is the pointer in use
    std::vector<GuiDrawRecord> _records;
    std::size_t _recordCount = 0;
    std::vector<Vertex2D> _vertices;
    std::vector<int> _indices;
    // The text drawn in the last paint pass, held until the next one: the device may draw the pass's
    // geometry only after it ends, while the text cache can let a string go in the middle of a pass.
    std::vector<std::shared_ptr<const Texture2D>> _paintedText;
};

} // namespace host
