// Holding a frame's GUI draws, comparing them with the frame before and drawing from the kept picture.
#include "host/render/frame_layer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host {

namespace {

// The kept picture replaces drawing its part with one copy of the whole output, about the cost of
// blending this share of the screen once more; keeping it costs a read-back of the output.
constexpr float KeepWorthScreens = 0.5f;

// Clips the vertices' bounding box to the output and returns its area, so only pixels that can
// show are counted. On a 1000 × 500 output, a box from x -100 to 300 and y 400 to 600 gives 300 ×
// 100 = 30000. It reads the first vertex unconditionally, so the span must not be empty.
float OnScreenArea(std::span<const Vertex2D> vertices, SizeInt size) {
    float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
    for (const Vertex2D& v : vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    const float w = std::min(x1, static_cast<float>(size.width)) - std::max(x0, 0.0f);
    const float h = std::min(y1, static_cast<float>(size.height)) - std::max(y0, 0.0f);
    return w > 0.0f && h > 0.0f && std::isfinite(w * h) ? w * h : 0.0f;
}

} // namespace

// The output is held by reference and used here, so it has to outlive this object.
FrameLayer::~FrameLayer() {
    if (_layer != 0)
        _output.ReleaseLayer(_layer);
}

// Clearing the vectors keeps their capacity, so the two frames that Finish swaps reuse their
// storage.
void FrameLayer::Frame::Reset(SizeInt outputSize) {
    draws.clear();
    vertices.clear();
    indices.clear();
    size = outputSize;
}

// The output size is taken once here; the areas and the comparison with the previous frame use
// this value until Finish.
void FrameLayer::BeginRecording() {
    _current.Reset(_output.OutputSize());
    _clip.reset();
    _recording = true;
}

void FrameLayer::Clear(Color color) {
    if (!_recording) {
        _output.Clear(color);
        return;
    }
    Draw draw;
    draw.clear = color;
    draw.clip = _clip;
    // A held clear counts as the whole screen, so one in the leading run is enough to pass
    // WorthKeeping.
    draw.area = static_cast<float>(_current.size.width) * static_cast<float>(_current.size.height);
    _current.draws.push_back(draw);
}

void FrameLayer::SetClip(std::optional<RectInt> clip) {
    if (!_recording)
        _output.SetClip(clip);
    else
        _clip = clip;
}

void FrameLayer::DrawGeometry(const Texture2D* texture, std::span<const Vertex2D> vertices,
                              std::span<const int> indices) {
    if (!_recording) {
        _output.DrawGeometry(texture, vertices, indices);
        return;
    }
    if (vertices.empty())
        return;
    Draw draw;
    draw.texture = texture;
    if (texture != nullptr) {
        // The weak handle does not keep the texture alive; it lets CommonPrefix and Replay tell
        // that the raw pointer has gone stale.
        draw.lifetime = texture->Lifetime();
        draw.textureId = texture->Id();
        draw.textureVersion = texture->Version();
    }
    // Offsets are taken before the data is appended below. The index values stay relative to the
    // draw's own first vertex, so equal draws compare equal wherever they sit in the buffers.
    draw.firstVertex = static_cast<std::uint32_t>(_current.vertices.size());
    draw.vertexCount = static_cast<std::uint32_t>(vertices.size());
    draw.firstIndex = static_cast<std::uint32_t>(_current.indices.size());
    draw.indexCount = static_cast<std::uint32_t>(indices.size());
    draw.clip = _clip;
    draw.area = OnScreenArea(vertices, _current.size);
    _current.vertices.insert(_current.vertices.end(), vertices.begin(), vertices.end());
    _current.indices.insert(_current.indices.end(), indices.begin(), indices.end());
    _current.draws.push_back(draw);
}

// Returns the index of the first draw that differs from the previous frame. With A, B, C before
// and A, B, D, E now, the result is 2. A changed output size gives 0, since a picture of another
// size cannot be reused.
std::size_t FrameLayer::CommonPrefix() const {
    if (!(_current.size == _previous.size))
        return 0;
    const std::size_t n = std::min(_current.draws.size(), _previous.draws.size());
    for (std::size_t i = 0; i < n; ++i) {
        const Draw& a = _current.draws[i];
        const Draw& b = _previous.draws[i];
        if (a.textureId != b.textureId || a.textureVersion != b.textureVersion ||
            a.vertexCount != b.vertexCount || a.indexCount != b.indexCount || a.clip != b.clip ||
            a.clear.has_value() != b.clear.has_value() || (a.clear && !(*a.clear == *b.clear)))
            return i;
        // A texture that went and a new one that took its place may share nothing but the address.
        if (a.textureId != 0 && a.lifetime.expired())
            return i;
        // Vertex2D is plain floats without padding, so equal bytes are equal vertices.
        if (a.vertexCount > 0 &&
            std::memcmp(&_current.vertices[a.firstVertex], &_previous.vertices[b.firstVertex],
                        a.vertexCount * sizeof(Vertex2D)) != 0)
            return i;
        if (a.indexCount > 0 && std::memcmp(&_current.indices[a.firstIndex], &_previous.indices[b.firstIndex],
                                            a.indexCount * sizeof(int)) != 0)
            return i;
    }
    return n;
}

// Overlapping draws are added up rather than merged, because each one costs its own blending. At
// 1280 × 720 the threshold is 460800 pixels, which a single 640 × 720 panel just reaches.
bool FrameLayer::WorthKeeping(std::size_t count) const {
    float area = 0.0f;
    for (std::size_t i = 0; i < count; ++i)
        area += _current.draws[i].area;
    return area >= KeepWorthScreens * static_cast<float>(_current.size.width) *
                       static_cast<float>(_current.size.height);
}

void FrameLayer::Replay(std::size_t begin, std::size_t end) {
    std::optional<RectInt> clip;
    // Starting from no clip makes the output agree with the local `clip`, so the loop needs to
    // send only changes.
    _output.SetClip(clip);
    for (std::size_t i = begin; i < end; ++i) {
        const Draw& draw = _current.draws[i];
        if (draw.clip != clip) {
            clip = draw.clip;
            _output.SetClip(clip);
        }
        if (draw.clear) {
            _output.Clear(*draw.clear);
            continue;
        }
        // A texture the game let go of before the frame was drawn has nothing left to show.
        if (draw.texture != nullptr && draw.lifetime.expired())
            continue;
        _output.DrawGeometry(draw.texture, {&_current.vertices[draw.firstVertex], draw.vertexCount},
                             {&_current.indices[draw.firstIndex], draw.indexCount});
    }
    // The output is left unclipped, so that whatever is drawn after this call is not cut off.
    if (clip)
        _output.SetClip(std::nullopt);
}

void FrameLayer::Finish(bool worldSame, const std::function<void()>& drawWorld) {
    _recording = false;
    _stats = {};
    const std::size_t count = _current.draws.size();
    _stats.draws = count;
    // A changed world invalidates everything above it too, because the kept picture has the world
    // underneath the draws.
    const std::size_t common = worldSame ? CommonPrefix() : 0;
    std::size_t shown = 0;
    if (!_output.SupportsLayer()) {
        _held = 0;
        if (_layer != 0)
            _output.ReleaseLayer(_layer);
        _layer = 0;
    } else {
        // The picture stays valid only while all the draws in it still lead the frame. This is
        // checked every frame against the one before, so a single shorter run drops the picture.
        const bool holds = _held > 0 && common >= _held;
        // A longer run that has stayed the same for three frames is worth keeping instead.
        const bool grow = holds && common > _held && common == _lastCommon && WorthKeeping(common);
        // DrawLayer may fail even when the picture should hold; the frame then falls through to
        // being drawn in full.
        if (holds && !grow && _output.DrawLayer(_layer, 0, 0)) {
            shown = _held;
        } else {
            _held = 0;
            drawWorld();
            _stats.worldDrawn = true;
            // Needs the same run length in two comparisons in a row. With 10 draws of which 8 stay
            // the same, frame 2 finds 8, frame 3 finds 8 again and captures, and frame 4 copies
            // the picture and replays only draws 8 and 9.
            if (common > 0 && common == _lastCommon && WorthKeeping(common)) {
                Replay(0, common);
                // Set before the capture is tried: these draws are already on the output, so the
                // last Replay must skip them even if the capture fails.
                shown = common;
                if (_layer == 0)
                    _layer = _output.NewLayerId();
                if (_layer != 0 && _output.CaptureLayer(_layer)) {
                    _held = common;
                    _stats.kept = true;
                }
            }
        }
    }
    // Reached on a device without layers; the branch above either shows a picture or draws the
    // world itself.
    if (shown == 0 && !_stats.worldDrawn) {
        drawWorld();
        _stats.worldDrawn = true;
    }
    _stats.fromLayer = _stats.worldDrawn ? 0 : shown;
    Replay(shown, count);
    _lastCommon = common;
    // This frame becomes the one to compare with; BeginRecording clears the older one before it is
    // filled again.
    std::swap(_current, _previous);
}

} // namespace host
