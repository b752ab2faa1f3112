// Recording and racing ghosts during a test run.
#include "game/build/editor/run_ghost.hpp"

#include "game/ghost/ghost_codec.hpp"
#include "game/vehicle/vehicle_runtime.hpp"

#include <vector>

namespace game {

namespace {

// Records a test run and replays the best earlier run beside it. Start sets up both, TakeSample
// and PassCheckpoint feed the recorder as the run goes on, and Finish packs the recording into
// text; Clear drops both. Poses gathers the body positions for sampling and finishing, through the
// shared buffer _wheelPoses.
GhostPose PoseOf(const host::Rigidbody2D& body) {
    return {body.Position(), body.Rotation()};
}

// On false the outputs may be half filled, so callers must discard them. One missing wheel body
// rejects the whole sample, which keeps the wheel count constant within a sample.
bool Poses(const VehicleRuntime& vehicle, GhostPose& frame, std::vector<GhostPose>& wheels) {
    const host::Rigidbody2D* body = vehicle.MainBody();
    if (body == nullptr)
        return false;
    frame = PoseOf(*body);
    wheels.clear();
    for (const WheelRuntime& wheel : vehicle.Wheels()) {
        const host::Rigidbody2D* wheelBody = wheel.body.Get();
        if (wheelBody == nullptr)
            return false;
        wheels.push_back(PoseOf(*wheelBody));
    }
    return true;
}

} // namespace

void RunGhost::Start(const VehicleBlueprint& launch, std::optional<GhostRun> best, float runSeconds) {
    std::vector<WheelSize> sizes;
    for (const WheelData& wheel : launch.wheels)
        sizes.push_back(wheel.size);
    // The frame body sits at the origin of the launch form, so its beams are the body's outline.
    _recorder.emplace(launch.beams, std::move(sizes));
    _recorder->Reserve(runSeconds);
    _best.reset();
    if (best)
        _best.emplace(std::move(*best));
    _deltaText.clear();
}

// Call between Start and Clear, while _recorder holds a value. A vehicle with a missing body skips
// the sample.
void RunGhost::TakeSample(float elapsed, const VehicleRuntime& vehicle) {
    GhostPose frame;
    if (Poses(vehicle, frame, _wheelPoses))
        _recorder->Sample(elapsed, frame, _wheelPoses);
}

void RunGhost::PassCheckpoint(std::size_t index, float elapsed) {
    if (_recorder)
        _recorder->PassCheckpoint(elapsed);
    // A checkpoint the best run never reached shows no delta rather than the one before's.
    const std::optional<float> ghostTime = _best ? _best->CheckpointTime(index) : std::nullopt;
    _deltaText = ghostTime ? GhostReplay::DeltaText(elapsed, *ghostTime) : std::string{};
}

std::string RunGhost::Finish(float elapsed, const VehicleRuntime& vehicle) {
    GhostPose frame;
    // No recorder or a lost body gives an empty text, as does an empty packing result below.
    if (!_recorder || !Poses(vehicle, frame, _wheelPoses))
        return {};
    const std::vector<std::uint8_t> packed =
        GhostCodec::Write(_recorder->Finish(elapsed, frame, _wheelPoses), GhostCodec::Packing::Quick);
    return packed.empty() ? std::string{} : GhostCodec::ToText(packed);
}

void RunGhost::Clear() {
    _recorder.reset();
    _best.reset();
    _deltaText.clear();
}

// Without a best run this returns false and leaves frame as it was.
bool RunGhost::BestAt(float elapsed, GhostFrame& frame) const {
    return _best && _best->At(elapsed, frame);
}

} // namespace game
