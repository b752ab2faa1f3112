// Cost of drawing a busy world: 2,000 tinted, turned sprites of three textures at 1280 × 720 on the
// software renderer. The host path is the world renderer (gathering, sorting, culling, batching and
// the device's vertex conversion); the baseline is the same quads prebuilt once and handed to
// SDL_RenderGeometryRaw as three calls, one per texture, on the same renderer. A third run times
// the host path against a device that discards the geometry, which is the host's own share.
#include "bench_main.hpp"
#include "bench_stats.hpp"
#include "host/render/camera.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/render/world_renderer.hpp"
#include "host/scene/scene.hpp"
#include "host/screen/screen.hpp"
#include "host/sdl/sdl_render_device.hpp"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Width = 1280;
constexpr int Height = 720;
constexpr int SpriteCount = 2000;
// Iteration count of the frame benchmarks and the space reserved for their samples, so each median
// rests on 300 timed frames.
constexpr int Frames = 300;

// TimeFrames files each median under its benchmark's short name. A benchmark that was filtered out
// leaves no entry, so the summary asks with count() before it prints.
std::map<std::string, double> medianUs;
// Its pairs field stays 0 until the paired benchmark has run, which is how the summary knows
// whether there is a ratio to print.
bench::Paired paired;

std::shared_ptr<host::Texture2D> MakeTexture(int w, int h, const char* name, int pattern) {
    auto texture = std::make_shared<host::Texture2D>(w, h, name);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Offsets of the texel's centre from the texture's centre, just inside -0.5 to 0.5: at
            // width 64, x = 0 gives -0.492 and x = 63 gives 0.492. The disc's limit of 0.22 on the
            // squared distance is thus a radius of about 0.47, or 30 of 64 texels.
            const float u = (x + 0.5f) / w - 0.5f, v = (y + 0.5f) / h - 0.5f;
            float alpha = 1.0f;
            if (pattern == 0)
                alpha = u * u + v * v <= 0.22f ? 1.0f : 0.0f; // a disc
            else if (pattern == 1)
                alpha = std::abs(v) < 0.45f ? 1.0f : 0.0f; // a bar
            // Transparent texels keep the gradient's colour, so linear filtering across a shape's
            // edge mixes in no foreign colour. Patterns other than 0 and 1 stay opaque all over.
            texture->SetPixel(x, y, {0.5f + u, 0.5f + v, 0.8f, alpha});
        }
    }
    return texture;
}

/// Keeps each draw call's geometry, to hand the very same quads to the baseline.
class CaptureDevice final : public host::RenderDevice {
public:
    struct Call {
        // Borrowed. The baseline reads it straight after the capture, while the world still holds
        // its textures.
        const host::Texture2D* texture;
        // Copies, because the spans passed to DrawGeometry only view storage that belongs to the
        // caller.
        std::vector<host::Vertex2D> vertices;
        std::vector<int> indices;
    };
    std::vector<Call> calls;
    // When false, DrawGeometry stores nothing, so a timed run pays neither for the copies nor for
    // a growing list.
    bool keep = true;
    // As the software renderer it stands in for: the world renderer then rounds the vertices as it does
    // there, and the baseline draws exactly the host's geometry.
    bool DrawsWholePixels() const override { return true; }

    host::SizeInt OutputSize() const override { return {Width, Height}; }
    // Starting over here leaves in calls just what was drawn since the last clear, not a pile of
    // frames.
    void Clear(host::Color) override { calls.clear(); }
    void DrawGeometry(const host::Texture2D* texture, std::span<const host::Vertex2D> vertices,
                      std::span<const int> indices) override {
        if (keep)
            calls.push_back({texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}});
        // Makes the vertex data count as used, so the compiler can't drop the work of producing it
        // when nothing is kept.
        benchmark::DoNotOptimize(vertices.data());
    }
    void SetClip(std::optional<host::RectInt>) override {}
    bool ReadPixels(host::Image&) override { return false; }
    void Present() override {}
};

/// The scene, the surface and the renderer both paths draw with.
struct World {
    // Declared before the scene, which is given its address: members are built in this order and
    // destroyed in reverse, so the screen outlives the scene.
    host::Screen screen;
    host::Scene scene{"Bench", host::HostServices{.screen = &screen}};
    std::vector<std::shared_ptr<host::Texture2D>> textures;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr; // owned by device
    std::unique_ptr<host::SdlRenderDevice> device;

    // Failure of the surface or the renderer leaves device null, which Ok() reports. The scene is
    // built either way, so the run without rasterising needs no SDL renderer.
    World() {
        screen.SetSize(Width, Height);
        surface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (renderer != nullptr)
            device = std::make_unique<host::SdlRenderDevice>(renderer);

        auto& camera = scene.CreateObject("Main Camera").AddComponent<host::Camera>();
        camera.Object().SetPosition({0.0f, 0.0f, -10.0f});
        camera.SetOrthographicSize(5.5f);
        // Baseline::Draw clears to these same numbers. Change both together, or SamePixels finds
        // different backgrounds.
        camera.SetBackgroundColor({0.02f, 0.04f, 0.08f, 1.0f});

        textures = {MakeTexture(64, 64, "Disc", 0), MakeTexture(256, 64, "Bar", 1),
                    MakeTexture(64, 64, "Tile", 2)};
        const float pixelsPerUnit[] = {64.0f, 64.0f, 64.0f};
        std::vector<std::shared_ptr<host::Sprite>> sprites;
        for (std::size_t i = 0; i < textures.size(); ++i)
            sprites.push_back(host::Sprite::FromTexture(textures[i], pixelsPerUnit[i]));

        // A fixed seed gives the same scene on each run with the same standard library, so timings
        // can be compared between runs.
        std::mt19937 random(20240611u);
        std::uniform_real_distribution<float> x(-9.5f, 9.5f), y(-5.2f, 5.2f), turn(0.0f, 360.0f);
        std::uniform_real_distribution<float> size(0.3f, 0.9f), channel(0.3f, 1.0f), alpha(0.6f, 1.0f);
        for (int i = 0; i < SpriteCount; ++i) {
            // Creation order cycles through the textures; the sorting order groups them again.
            const int kind = i % 3;
            auto& object = scene.CreateObject("Sprite");
            object.SetPosition({x(random), y(random), 0.0f});
            object.SetRotation(turn(random));
            const float s = size(random);
            // The bar texture is 256 by 64 pixels, 4 by 1 units at 64 pixels per unit, so its
            // scale is cut to make it s wide and s / 2 high. With s = 0.8 the scale is 0.2 by 0.4
            // and the bar 0.8 by 0.4 units.
            object.SetLocalScale(kind == 1 ? host::Vec2{s * 0.25f, s * 0.5f} : host::Vec2{s, s});
            auto& view = object.AddComponent<host::SpriteRenderer>();
            view.SetSprite(sprites[static_cast<std::size_t>(kind)]);
            // Values in a braced list are evaluated left to right, so the random numbers go to
            // red, green, blue and alpha in that order on any compiler. Function arguments would
            // not promise this.
            view.SetColor({channel(random), channel(random), channel(random), alpha(random)});
            view.SetSortingOrder(kind);
        }
    }
    ~World() {
        // The device goes first because it owns the renderer, and a software renderer draws into
        // the surface that is freed next.
        device.reset();
        if (surface != nullptr)
            SDL_FreeSurface(surface);
    }
    bool Ok() const { return device != nullptr; }
};

// Built on the first call, which main makes through SamePixels before the benchmarks start, so no
// timed frame includes it. All benchmarks here then draw the same objects and share one surface.
World& SharedWorld() {
    static World world;
    return world;
}

/// The same quads as SDL arrays, with SDL textures of the same pixels, settings and blending.
struct Baseline {
    struct Batch {
        // Owned by the Baseline, not by the batch: a batch has no destructor, so moving it into
        // the vector can't destroy the texture.
        SDL_Texture* texture = nullptr;
        std::vector<float> xy, uv;
        std::vector<SDL_Color> colors;
        std::vector<int> indices;
    };
    std::vector<Batch> batches;

    // Renders the world once into a CaptureDevice and turns each captured call into one batch. All
    // conversion happens here, so Draw has only SDL calls left to make.
    Baseline(World& world) {
        CaptureDevice capture;
        host::WorldRenderer(capture).Render(world.scene, world.screen);
        for (const CaptureDevice::Call& call : capture.calls) {
            Batch batch;
            const host::Texture2D& t = *call.texture;
            batch.texture = SDL_CreateTexture(world.renderer, SDL_PIXELFORMAT_RGBA32,
                                              SDL_TEXTUREACCESS_STATIC, t.Width(), t.Height());
            // Rows are copied in reverse, since SDL takes the first row as the top one: in a
            // 64-row texture row 0 lands in row 63. A row is width * 4 bytes, 1,024 for the bar,
            // and serves as the pitch of the upload too.
            std::vector<std::uint8_t> flipped(t.Pixels().size());
            const std::size_t row = static_cast<std::size_t>(t.Width()) * 4;
            for (int y = 0; y < t.Height(); ++y)
                std::memcpy(&flipped[static_cast<std::size_t>(t.Height() - 1 - y) * row],
                            &t.Pixels()[static_cast<std::size_t>(y) * row], row);
            SDL_UpdateTexture(batch.texture, nullptr, flipped.data(), static_cast<int>(row));
            SDL_SetTextureBlendMode(batch.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(batch.texture, SDL_ScaleModeLinear);
            for (const host::Vertex2D& v : call.vertices) {
                batch.xy.insert(batch.xy.end(), {v.position.x, v.position.y});
                batch.uv.insert(batch.uv.end(), {v.uv.x, v.uv.y});
                // One colour is stored per vertex against two floats each in xy and uv, so Draw
                // can take colors.size() as the vertex count.
                batch.colors.push_back({host::ToByte(v.color.r), host::ToByte(v.color.g),
                                        host::ToByte(v.color.b), host::ToByte(v.color.a)});
            }
            batch.indices = call.indices;
            batches.push_back(std::move(batch));
        }
    }
    ~Baseline() {
        for (Batch& b : batches)
            SDL_DestroyTexture(b.texture);
    }

    // Must be given the renderer the batches' textures were created with, as SDL textures belong
    // to one renderer.
    void Draw(SDL_Renderer* renderer) const {
        SDL_SetRenderDrawColor(renderer, host::ToByte(0.02f), host::ToByte(0.04f), host::ToByte(0.08f), 255);
        SDL_RenderClear(renderer);
        for (const Batch& b : batches)
            SDL_RenderGeometryRaw(renderer, b.texture, b.xy.data(), sizeof(float) * 2, b.colors.data(),
                                  sizeof(SDL_Color), b.uv.data(), sizeof(float) * 2,
                                  static_cast<int>(b.colors.size()), b.indices.data(),
                                  static_cast<int>(b.indices.size()), sizeof(int));
    }
};

// Calls frame once untimed, then once per iteration with its own clock readings, so a median can
// be reported beside the library's mean. What frame captures must be set up before the call, or it
// would be timed.
template <typename Frame> void TimeFrames(benchmark::State& state, const char* name, Frame frame) {
    std::vector<double> samples;
    samples.reserve(Frames);
    frame(); // uploads and first-use growth stay out of the samples
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        const auto stop = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    }
    const double median = bench::Median(samples);
    state.counters["median_us"] = median;
    medianUs[name] = median;
}

void BM_BaselineRenderGeometry(benchmark::State& state) {
    World& world = SharedWorld();
    if (!world.Ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    Baseline baseline(world);
    TimeFrames(state, "baseline", [&] {
        baseline.Draw(world.renderer);
        // SDL may queue draw commands; the flush makes it rasterise them inside the timed frame
        // rather than in a later one.
        SDL_RenderFlush(world.renderer);
    });
}

void BM_HostWorldRenderer(benchmark::State& state) {
    World& world = SharedWorld();
    if (!world.Ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    host::WorldRenderer renderer(*world.device);
    // Like for like with the baseline: every sprite drawn every frame, no kept layer.
    renderer.SetLayerEnabled(false);
    TimeFrames(state, "host", [&] {
        renderer.Render(world.scene, world.screen);
        SDL_RenderFlush(world.renderer);
    });
    state.counters["draw_calls"] = renderer.LastStats().drawCalls;
}

// Needs no Ok() check, because it draws into a discarding CaptureDevice and never touches the SDL
// renderer.
void BM_HostWorldRendererNoRaster(benchmark::State& state) {
    World& world = SharedWorld();
    CaptureDevice discard;
    discard.keep = false;
    host::WorldRenderer renderer(discard);
    TimeFrames(state, "host_cpu", [&] { renderer.Render(world.scene, world.screen); });
}

// Host and baseline frames in alternating batches: the ratio the summary reports.
void BM_HostAgainstBaselinePaired(benchmark::State& state) {
    World& world = SharedWorld();
    if (!world.Ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    Baseline baseline(world);
    host::WorldRenderer renderer(*world.device);
    renderer.SetLayerEnabled(false);
    // Registered for one iteration, since ComparePaired repeats by itself: a warm-up batch and 20
    // timed batches a side, at 3 frames each, make 126 frames.
    for (auto _ : state)
        paired = bench::ComparePaired(
            [&] {
                renderer.Render(world.scene, world.screen);
                SDL_RenderFlush(world.renderer);
            },
            [&] {
                baseline.Draw(world.renderer);
                SDL_RenderFlush(world.renderer);
            },
            20, 3);
    state.counters["ratio"] = paired.ratio;
}

// The same still scene as the game draws it: after the first frames the layer holds every sprite.
void BM_HostWorldRendererWithLayer(benchmark::State& state) {
    World& world = SharedWorld();
    if (!world.Ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    host::WorldRenderer renderer(*world.device);
    // With TimeFrames' own untimed call this makes two frames before the first sample, so building
    // the layer stays out of the median.
    renderer.Render(world.scene, world.screen);
    TimeFrames(state, "host_layer", [&] {
        renderer.Render(world.scene, world.screen);
        SDL_RenderFlush(world.renderer);
    });
}

BENCHMARK(BM_BaselineRenderGeometry)->Iterations(Frames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostAgainstBaselinePaired)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_HostWorldRendererWithLayer)->Iterations(Frames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostWorldRenderer)->Iterations(Frames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostWorldRendererNoRaster)->Iterations(Frames)->Unit(benchmark::kMicrosecond);

/// Both paths must put the same pixels on the surface, or the comparison means nothing.
bool SamePixels() {
    World& world = SharedWorld();
    if (!world.Ok())
        return false;
    // Flushes first, as queued commands have not reached the surface yet, then copies pitch *
    // Height bytes. The copy matters: both paths draw onto the same surface, and the second
    // overwrites the first.
    auto grab = [&] {
        SDL_RenderFlush(world.renderer);
        const auto* p = static_cast<const std::uint8_t*>(world.surface->pixels);
        return std::vector<std::uint8_t>(p, p + static_cast<std::size_t>(world.surface->pitch) * Height);
    };
    Baseline baseline(world);
    baseline.Draw(world.renderer);
    const auto expected = grab();
    host::WorldRenderer host(*world.device);
    // The layer is off as in the timed comparison, so the check covers the path whose ratio is
    // reported.
    host.SetLayerEnabled(false);
    host.Render(world.scene, world.screen);
    return grab() == expected;
}

} // namespace

int main(int argc, char** argv) {
    // Runs before the benchmarks, whichever of them are selected. The result is only printed and
    // does not stop the run.
    const bool same = SamePixels();
    return bench::Main(argc, argv, [same] {
        std::printf("both paths draw identical pixels: %s\n", same ? "yes" : "NO");
        if (paired.pairs > 0)
            std::printf(
                "2000 sprites, 3 textures, 1280x720 software, alternating batches: host %.0f us, baseline "
                "%.0f us, ratio host/baseline %s (target <= 1.3x)\n",
                paired.subjectUs, paired.baselineUs, paired.RatioText().c_str());
        if (medianUs.count("host_cpu") != 0)
            std::printf("host share without rasterising: median %.0f us per frame\n", medianUs["host_cpu"]);
        if (medianUs.count("host_layer") != 0)
            std::printf("the same still scene with the kept layer: median %.0f us per frame\n",
                        medianUs["host_layer"]);
    });
}
