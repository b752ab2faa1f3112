// The GUI's passes, press tracking, drawing of styled boxes, labels, buttons and textures, and records.
#include "host/gui/gui.hpp"

#include "host/gui/font_set.hpp"
#include "host/gui/text_cache.hpp"
#include "host/input/input.hpp"
#include "host/scene/scene.hpp"
#include "host/screen/screen.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace host {

namespace {

// Gives one run of the scene's GUI code different meanings by the current pass: a pointer pass
// tests buttons against one input step, the paint pass records and draws. Each pass collects the
// rectangles that take presses, and at its end they replace the previous list, against which
// presses, releases and hover are resolved. Buttons are not stored as objects; an id hashed from
// the rectangle links a button to itself in the next pass. Drawing goes through one shared pair of
// vertex and index buffers, refilled for each draw call, and text comes as ready textures from a
// cache.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// Hashes the exact bits of the four floats, so a rectangle must be computed identically in each
// pass: a shift of a fraction of a pixel already gives another id.
std::uint64_t RectHash(const Rect& r) {
    std::uint64_t h = 0x84222325cbf29ce4ull;
    for (float f : {r.x, r.y, r.width, r.height})
        h = Mix(h, std::bit_cast<std::uint32_t>(f + 0.0f)); // + 0.0f folds -0 into 0
    return h;
}

// Padding wider than the rectangle leaves a size of 0, not a negative one: width 20 with 12 on
// both sides gives 0, while x still moves by 12.
Rect Inset(const Rect& r, const RectOffset& o) {
    return {r.x + static_cast<float>(o.left), r.y + static_cast<float>(o.top),
            std::max(0.0f, r.width - static_cast<float>(o.left + o.right)),
            std::max(0.0f, r.height - static_cast<float>(o.top + o.bottom))};
}

// Appends, so several quads can share one draw call; the indices start from the vertices already
// present. Empty quads are dropped, which lets DrawBackground pass all its cells without checking
// which borders are 0.
void PushQuad(std::vector<Vertex2D>& v, std::vector<int>& idx, float x0, float y0, float x1, float y1,
              float u0, float v0, float u1, float v1, Color tint) {
    if (x1 <= x0 || y1 <= y0)
        return;
    const int base = static_cast<int>(v.size());
    v.push_back({{x0, y0}, tint, {u0, v0}});
    v.push_back({{x1, y0}, tint, {u1, v0}});
    v.push_back({{x1, y1}, tint, {u1, v1}});
    v.push_back({{x0, y1}, tint, {u0, v1}});
    for (int i : {0, 1, 2, 0, 2, 3})
        idx.push_back(base + i);
}

} // namespace

Gui::Gui(RenderDevice& device, Input& input, Screen& screen)
    : _device(device), _input(input), _screen(screen), _skin(GuiSkin::MakeDefault()) {}

TextCache* Gui::Text() const {
    // Opened once: afterwards there is either a cache or the reason there is none.
    if (!_text && !_fontError) {
        std::string error;
        _fonts = FontSet::Open(error);
        if (_fonts)
            _text = std::make_unique<TextCache>(*_fonts);
        else
            _fontError = error;
    }
    return _text.get();
}

std::shared_ptr<FontSet> Gui::OpenFonts(std::string& error) {
    return FontSet::Open(error);
}

void Gui::UseFonts(std::shared_ptr<FontSet> fonts) {
    // A failed attempt to open fonts counts as well: once `_fontError` is set, fonts offered later
    // are ignored.
    if (!fonts || _text || _fontError)
        return;
    _fonts = std::move(fonts);
    _text = std::make_unique<TextCache>(*_fonts);
}

Gui::~Gui() = default;

std::optional<std::string> Gui::CheckFonts() {
    std::string error;
    if (FontSet::Open(error))
        return std::nullopt;
    return error;
}

std::size_t Gui::TextRenderCount() const {
    return _text ? _text->RenderCount() : 0; // nothing rendered before the fonts open
}

// ---- Passes ----

void Gui::CollectSteps() {
    using K = InputEvent::Kind;
    _steps.clear();
    const float height = static_cast<float>(_screen.Height());
    for (const InputEvent& e : _input.FrameEvents()) {
        // Events count y upwards from the bottom, the GUI downwards from the top: on a screen 1080
        // high, an event at y 1000 becomes 80.
        const Vec2 p{e.position.x, height - e.position.y};
        PointerAction action = PointerAction::None;
        switch (e.kind) {
        case K::FingerDown:
            // Touching ends mouse hover even when this finger does not become the pointer; the
            // next accepted mouse event brings it back.
            _hoverAt.reset();
            // Whoever presses first owns the pointer until it is released or cancelled. Other
            // fingers and the mouse button are ignored meanwhile, so one press cannot be finished
            // by another device.
            if (_source == Source::None) {
                _source = Source::Finger;
                _finger = e.fingerId;
                action = PointerAction::Down;
            }
            break;
        case K::FingerMove:
            if (_source == Source::Finger && e.fingerId == _finger)
                action = PointerAction::Move;
            break;
        case K::FingerUp:
        case K::FingerCancel:
            if (_source == Source::Finger && e.fingerId == _finger) {
                // Cleared before the step is stored, which is why the step's finger flag below
                // also looks at the event kind: by then `_source` no longer tells that a finger
                // was lifted.
                _source = Source::None;
                action = e.kind == K::FingerUp ? PointerAction::Up : PointerAction::Cancel;
            }
            break;
        case K::MouseMove:
            // Moves count without a button held too, since hover needs them, but not while a
            // finger owns the pointer.
            if (_source != Source::Finger) {
                _hoverAt = p;
                action = PointerAction::Move;
            }
            break;
        case K::MouseDown:
            if (_source == Source::None) {
                _hoverAt = p;
                _source = Source::Mouse;
                action = PointerAction::Down;
            }
            break;
        case K::MouseUp:
            if (_source == Source::Mouse) {
                _hoverAt = p;
                _source = Source::None;
                action = PointerAction::Up;
            }
            break;
        default:
            break;
        }
        if (action == PointerAction::None)
            continue;
        // Moves between two other events change nothing a pass could see but the last position.
        if (action == PointerAction::Move && !_steps.empty() && _steps.back().action == PointerAction::Move)
            _steps.back().position = p;
        else
            _steps.push_back(
                {action, p, _source == Source::Finger || e.kind == K::FingerUp || e.kind == K::FingerCancel});
    }
}

void Gui::RunPasses(Scene& scene) {
    // Presses are handled first, so the painting that follows already shows what they changed in
    // the scene.
    RunPointerPasses(scene);
    RunPass(scene, Pass::Paint, {});
}

void Gui::RunPointerPasses(Scene& scene) {
    if (&scene != _scene) {
        // A new scene starts with nothing on screen and no press held.
        _scene = &scene;
        // Without this, a press in the new scene could be matched against rectangles of the old
        // one. `_source` is kept: a finger still down must lift before another can press, and its
        // release finds no hot button.
        _hits.clear();
        _previousHits.clear();
        _pressActive = false;
        _hotId = 0;
    }
    // Runs once per frame and before the early return, so the cache counts quiet and undrawn
    // frames too.
    if (_text)
        _text->NextFrame();
    if (_input.FrameEvents().empty()) {
        _steps.clear(); // most frames: no pointer event, no pointer pass
        return;
    }
    RunPointerSteps(scene);
}

// Apart from the quiet frame's path above, which then saves nothing it does not use.
[[gnu::noinline]] void Gui::RunPointerSteps(Scene& scene) {
    CollectSteps();
    for (const PointerStep& step : _steps)
        RunPass(scene, Pass::Pointer, step);
}

void Gui::RunPass(Scene& scene, Pass pass, PointerStep step) {
    _pass = pass;
    _step = step;
    _hits.clear();
    // The paint pass carries no action, so `_pointer` keeps the position of the last step for
    // choosing the held button's look.
    if (step.action != PointerAction::None)
        _pointer = step.position;
    if (step.action == PointerAction::Down) {
        _pressActive = true;
        _pressByFinger = step.finger;
        // Looked up in the previous list because this pass has declared nothing yet. A result of 0
        // means the press met no button; it still counts as active, which keeps buttons from
        // showing hover until it ends.
        _hotId = TopmostAt(_previousHits, step.position, step.finger);
    }
    if (pass == Pass::Paint) {
        // Only the count goes back to 0; the records stay allocated and their strings are reused.
        _recordCount = 0;
        _paintedText.clear();
        _device.SetClip(std::nullopt);
    }
    scene.RunGui();
    if (pass == Pass::Paint)
        _device.SetClip(std::nullopt);
    // Must follow the scene's code: a button recognises its release by `_pressActive` and `_hotId`
    // still being set during this pass.
    if (step.action == PointerAction::Up || step.action == PointerAction::Cancel) {
        _pressActive = false;
        _hotId = 0;
    }
    // The finished list becomes the one the next pass tests against. Swapping instead of copying
    // keeps the storage of both vectors for reuse.
    _previousHits.swap(_hits);
    _pass = Pass::None;
}

// Counts the buttons already declared in this pass with the same rectangle, so it must run before
// the new one is added to `_hits`. Two buttons in one rectangle get occurrences 0 and 1, and keep
// their ids only as long as their order stays the same.
std::uint64_t Gui::NextButtonId(const Rect& rect) {
    const std::uint64_t base = RectHash(rect);
    std::uint64_t occurrence = 0;
    for (const Hit& h : _hits)
        if (h.base == base && h.id != 0)
            ++occurrence;
    // Never 0: that marks boxes.
    return Mix(base, occurrence) | 1u;
}

std::uint64_t Gui::TopmostAt(const std::vector<Hit>& hits, Vec2 point, bool byFinger) const {
    auto under = hits.rbegin();
    while (under != hits.rend() && !under->rect.Contains(point.x, point.y))
        ++under;
    // A button under the finger wins. A finger that met a panel (or nothing) takes the topmost button
    // drawn over it whose widened rectangle holds the press: small buttons mostly sit on a panel, and
    // what lies beneath the panel stays out of reach.
    if (under != hits.rend() && under->id != 0)
        return under->id;
    // The search stops before `under`, so only buttons drawn above the panel are tried. With a
    // panel drawn first and a small button on it, a finger just beside the button meets the panel,
    // and the loop then finds the button by its widened rectangle.
    if (byFinger && _minimumTouchTarget > 0.0f)
        for (auto it = hits.rbegin(); it != under; ++it)
            if (it->id != 0 && TouchReach(it->rect).Contains(point.x, point.y))
                return it->id;
    return 0;
}

// Grows evenly about the centre and never shrinks: with a minimum of 48, a button at x 100 and 30
// wide reaches from 91 to 139.
Rect Gui::TouchReach(const Rect& rect) const {
    const float width = std::max(rect.width, _minimumTouchTarget);
    const float height = std::max(rect.height, _minimumTouchTarget);
    return {rect.x - (width - rect.width) * 0.5f, rect.y - (height - rect.height) * 0.5f, width, height};
}

bool Gui::IsOverControl(Vec2 guiPoint) const {
    return std::any_of(_previousHits.begin(), _previousHits.end(),
                       [&](const Hit& h) { return h.rect.Contains(guiPoint.x, guiPoint.y); });
}

// ---- Controls ----

void Gui::Record(GuiElementKind kind, const Rect& rect, std::string_view text, std::string_view style) {
    if (_recordCount == _records.size())
        _records.emplace_back();
    GuiDrawRecord& r = _records[_recordCount++];
    r.kind = kind;
    r.rect = rect;
    r.text.assign(text);
    r.styleName.assign(style);
    // The slot may hold an element of an earlier paint pass. DrawText fills these fields only when
    // there is text to show, so they are emptied here for elements without any.
    r.textRect = {};
    r.contentRect = {};
    r.lines.clear();
    r.textColor = {};
    r.fontSize = 0;
    r.clips = false;
    r.blocks = false;
}

void Gui::Box(const Rect& rect, std::string_view text, const GuiStyle& style, BoxPresses presses) {
    if (_pass == Pass::None)
        return;
    // Added in pointer and paint passes alike, so the list the next pass tests against is complete
    // whichever kind came before.
    if (presses == BoxPresses::Block)
        _hits.push_back({rect, 0, 0});
    if (_pass != Pass::Paint)
        return;
    Record(GuiElementKind::Box, rect, text, style.name);
    _records[_recordCount - 1].blocks = presses == BoxPresses::Block;
    DrawStyled(rect, text, style, style.normal);
}

void Gui::Label(const Rect& rect, std::string_view text, const GuiStyle& style) {
    if (_pass != Pass::Paint)
        return;
    Record(GuiElementKind::Label, rect, text, style.name);
    DrawStyled(rect, text, style, style.normal);
}

bool Gui::Button(const Rect& rect, std::string_view text, const GuiStyle& style) {
    if (_pass == Pass::None)
        return false;
    const std::uint64_t id = NextButtonId(rect);
    _hits.push_back({rect, id, RectHash(rect)});
    const bool held = _pressActive && _hotId == id;
    // Set before the early returns, so LastButtonHeld answers for this button in pointer passes as
    // well.
    _lastButtonHeld = held;
    if (_pass == Pass::Pointer) {
        // A finger may lift within the widened rectangle that let it press; a mouse must release
        // on the drawn one.
        const Rect reach = _pressByFinger ? TouchReach(rect) : rect;
        if (!held || _step.action != PointerAction::Up || !reach.Contains(_step.position.x, _step.position.y))
            return false;
        // Something drawn over it since the press went down takes the release.
        if (TopmostAt(_previousHits, _step.position, _pressByFinger) != id)
            return false;
        // Button ids are never 0, so from here on no button declared in this pass counts as held.
        _hotId = 0;
        ++_pressCount;
        return true;
    }
    Record(GuiElementKind::Button, rect, text, style.name);
    const GuiStyleState* state = &style.normal;
    // Dragging off the button drops the pressed look but not the press: coming back shows it
    // again, and releasing there still fires. While a press is active, no other button shows
    // hover.
    if (held && rect.Contains(_pointer.x, _pointer.y))
        state = &style.active;
    else if (_hoverAt && (!_pressActive || held) && TopmostAt(_previousHits, *_hoverAt) == id)
        state = &style.hover;
    DrawStyled(rect, text, style, *state);
    return false;
}

void Gui::DrawTexture(const Rect& rect, const Texture2D* texture, ScaleMode mode, Color tint) {
    if (_pass != Pass::Paint || texture == nullptr)
        return;
    // Recorded before the size check, so a texture in an empty rectangle still appears among the
    // records.
    Record(GuiElementKind::Texture, rect, texture->Name(), {});
    if (rect.width <= 0.0f || rect.height <= 0.0f)
        return;
    const float aspect = static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
    const float rectAspect = rect.width / rect.height;
    float x0 = rect.x, y0 = rect.y, x1 = rect.XMax(), y1 = rect.YMax();
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    // For a 200 by 100 texture in a 100 by 100 rectangle, fitting gives a height of 50, drawn from
    // 25 to 75 below the top. Cropping keeps the full rectangle and shows half the texture's
    // width, u from 0.25 to 0.75.
    if (mode == ScaleMode::ScaleToFit) {
        if (aspect > rectAspect) {
            const float h = rect.width / aspect;
            y0 = rect.y + (rect.height - h) * 0.5f;
            y1 = y0 + h;
        } else {
            const float w = rect.height * aspect;
            x0 = rect.x + (rect.width - w) * 0.5f;
            x1 = x0 + w;
        }
    } else if (mode == ScaleMode::ScaleAndCrop) {
        if (aspect > rectAspect) {
            const float visible = rectAspect / aspect;
            u0 = (1.0f - visible) * 0.5f;
            u1 = u0 + visible;
        } else {
            const float visible = aspect / rectAspect;
            v0 = (1.0f - visible) * 0.5f;
            v1 = v0 + visible;
        }
    }
    _vertices.clear();
    _indices.clear();
    PushQuad(_vertices, _indices, x0, y0, x1, y1, u0, v0, u1, v1, tint);
    _device.DrawGeometry(texture, _vertices, _indices);
}

// ---- Drawing ----

int Gui::FontSizeOf(const GuiStyle& style) const {
    return style.fontSize > 0 ? style.fontSize : GuiSkin::DefaultFontSize;
}

void Gui::DrawStyled(const Rect& rect, std::string_view text, const GuiStyle& style,
                     const GuiStyleState& state) {
    // A state without a background borrows the normal one, but its text colour is used as it
    // stands.
    const Texture2D* background = state.background ? state.background.get() : style.normal.background.get();
    if (background != nullptr)
        DrawBackground(rect, *background, style.border);
    if (!text.empty())
        DrawText(Inset(rect, style.padding), text, style, state.textColor);
}

void Gui::DrawBackground(const Rect& rect, const Texture2D& texture, const RectOffset& border) {
    if (rect.width <= 0.0f || rect.height <= 0.0f)
        return;
    _vertices.clear();
    _indices.clear();
    const Color white{};
    const float tw = static_cast<float>(texture.Width());
    const float th = static_cast<float>(texture.Height());
    // Borders are limited to the texture's own size, so the texture coordinates derived from them
    // stay between 0 and 1.
    const float l = static_cast<float>(std::clamp(border.left, 0, texture.Width()));
    const float r = static_cast<float>(std::clamp(border.right, 0, texture.Width()));
    const float t = static_cast<float>(std::clamp(border.top, 0, texture.Height()));
    const float b = static_cast<float>(std::clamp(border.bottom, 0, texture.Height()));
    if (l + r + t + b == 0.0f) {
        PushQuad(_vertices, _indices, rect.x, rect.y, rect.XMax(), rect.YMax(), 0, 0, 1, 1, white);
    } else {
        // Borders shrink together when the rectangle is too small for them, so corners stay round.
        float k = 1.0f;
        // One factor serves both directions, the smaller winning. Borders of 12 and 12 in a width
        // of 16 give k = 2/3, so each is drawn 8 wide and the middle column vanishes. The texture
        // coordinates are not scaled: the whole corner is squeezed, not cut.
        if (l + r > rect.width)
            k = std::min(k, rect.width / (l + r));
        if (t + b > rect.height)
            k = std::min(k, rect.height / (t + b));
        const float xs[4] = {rect.x, rect.x + l * k, rect.XMax() - r * k, rect.XMax()};
        const float ys[4] = {rect.y, rect.y + t * k, rect.YMax() - b * k, rect.YMax()};
        float us[4] = {0.0f, l / tw, 1.0f - r / tw, 1.0f};
        float vs[4] = {0.0f, t / th, 1.0f - b / th, 1.0f}; // v = 0 is the top row
        // Borders that meet leave no texels to stretch; the software renderer then samples garbage,
        // so the middle stretches the one texel across the seam.
        if (us[2] - us[1] < 1.0f / tw) {
            // In a texture 32 wide with borders of 16, the seam is at 0.5 and the middle takes
            // 15.5/32 to 16.5/32. The clamp keeps that one texel inside the texture when a border
            // spans its full width: for a left border of 32 it takes 31/32 to 1.
            const float seam = std::clamp(l / tw, 0.5f / tw, 1.0f - 0.5f / tw);
            us[1] = seam - 0.5f / tw;
            us[2] = seam + 0.5f / tw;
        }
        if (vs[2] - vs[1] < 1.0f / th) {
            const float seam = std::clamp(t / th, 0.5f / th, 1.0f - 0.5f / th);
            vs[1] = seam - 0.5f / th;
            vs[2] = seam + 0.5f / th;
        }
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                PushQuad(_vertices, _indices, xs[col], ys[row], xs[col + 1], ys[row + 1], us[col], vs[row],
                         us[col + 1], vs[row + 1], white);
    }
    _device.DrawGeometry(&texture, _vertices, _indices);
}

void Gui::DrawText(const Rect& content, std::string_view text, const GuiStyle& style, Color color) {
    TextCache* cache = Text();
    if (cache == nullptr || color.a <= 0.0f)
        return;
    // 0 asks the cache for unwrapped text, so a wrapping style in a rectangle narrower than one
    // pixel must pass at least 1.
    const int wrap = style.wordWrap ? std::max(1, static_cast<int>(std::floor(content.width))) : 0;
    // The anchor counts row by row in threes: 5 gives column 2 and row 1, the middle right.
    const int anchor = static_cast<int>(style.alignment);
    const int column = anchor % 3; // left, centre, right
    const int row = anchor / 3;    // upper, middle, lower
    // Every line of a block follows the anchor, not only the widest one.
    const RenderedText& rendered = cache->Get(text, FontSizeOf(style), style.fontStyle == FontStyle::Bold,
                                              wrap, color, static_cast<LineAlign>(column));
    if (!rendered.texture)
        return;
    const float w = static_cast<float>(rendered.texture->Width());
    const float h = static_cast<float>(rendered.texture->Height());
    // Text larger than its content is not scaled: it overflows to the right when left-aligned, to
    // both sides when centred and to the left when right-aligned; rows behave likewise.
    float x = content.x;
    if (column == 1)
        x = content.x + (content.width - w) * 0.5f;
    else if (column == 2)
        x = content.XMax() - w;
    float y = content.y;
    if (row == 1)
        y = content.y + (content.height - h) * 0.5f;
    else if (row == 2)
        y = content.YMax() - h;
    // Whole pixels keep glyphs crisp: the texture maps texel for pixel.
    x = std::round(x);
    y = std::round(y);
    const bool clip = style.clipping == TextClipping::Clip;
    if (_recordCount > 0) {
        // The element just recorded is the one this text belongs to.
        GuiDrawRecord& record = _records[_recordCount - 1];
        record.textRect = {x, y, w, h};
        record.contentRect = content;
        record.lines = rendered.lineTexts;
        record.textColor = color;
        record.fontSize = FontSizeOf(style);
        record.clips = clip;
    }
    if (clip) {
        // Rounded outwards so that partly covered edge pixels stay visible: content from 10.4 to
        // 50.2 clips to 10 through 51.
        const int cx0 = static_cast<int>(std::floor(content.x));
        const int cy0 = static_cast<int>(std::floor(content.y));
        const int cx1 = static_cast<int>(std::ceil(content.XMax()));
        const int cy1 = static_cast<int>(std::ceil(content.YMax()));
        // The record is already filled here, so text with an empty clip area is recorded though
        // nothing is drawn.
        if (cx1 <= cx0 || cy1 <= cy0)
            return;
        _device.SetClip(RectInt{cx0, cy0, cx1 - cx0, cy1 - cy0});
    }
    _vertices.clear();
    _indices.clear();
    PushQuad(_vertices, _indices, x, y, x + w, y + h, 0, 0, 1, 1, Color{}); // the colour is in the texels
    _device.DrawGeometry(rendered.texture.get(), _vertices, _indices);
    _paintedText.push_back(rendered.texture);
    // Lifted again at once, or the elements drawn next would be cut to this text's rectangle.
    if (clip)
        _device.SetClip(std::nullopt);
}

Vec2 Gui::CalcSize(std::string_view text, const GuiStyle& style) {
    Vec2 size{static_cast<float>(style.padding.left + style.padding.right),
              static_cast<float>(style.padding.top + style.padding.bottom)};
    // Empty text measures as its padding alone and does not cause the fonts to be opened; missing
    // fonts give the same result.
    TextCache* cache = text.empty() ? nullptr : Text();
    if (cache != nullptr) {
        const RenderedText& r = cache->Get(text, FontSizeOf(style), style.fontStyle == FontStyle::Bold, 0);
        size.x += static_cast<float>(r.width);
        size.y += static_cast<float>(r.height);
    }
    return size;
}

float Gui::CalcHeight(std::string_view text, const GuiStyle& style, float width) {
    float height = static_cast<float>(style.padding.top + style.padding.bottom);
    TextCache* cache = text.empty() ? nullptr : Text();
    if (cache != nullptr) {
        // Takes off the same padding and rounds down the same way as drawing does, so the measured
        // line breaks match the painted ones: width 200 with 10 on each side wraps at 180.
        const float inner = width - static_cast<float>(style.padding.left + style.padding.right);
        const int wrap = style.wordWrap ? std::max(1, static_cast<int>(std::floor(inner))) : 0;
        height += static_cast<float>(
            cache->Get(text, FontSizeOf(style), style.fontStyle == FontStyle::Bold, wrap).height);
    }
    return height;
}

} // namespace host
