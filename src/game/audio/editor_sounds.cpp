// What the editor's sounds read each frame: the design's part count, the refused edits, the run and the
// vehicle's drive, wheels and frame.
#include "game/audio/editor_sounds.hpp"

#include "game/audio/sound_director.hpp"
#include "game/audio/sound_synth.hpp"
#include "game/build/editor/s1_build_editor_controller.hpp"
#include "game/vehicle/drive_controller.hpp"
#include "game/vehicle/vehicle_runtime.hpp"
#include "host/audio/audio_out.hpp"
#include "host/physics/circle_collider_2d.hpp"
#include "host/scene/game_object.hpp"

#include <cmath>
#include <numbers>

namespace game {

namespace {

/// Hears nothing: the run is still followed while sound is off, so switching it on mid-run replays
/// none of what already happened.
class NoCues final : public AudioCues {
public:
    void SetEngines(int, float, float) override {}
    void Impact(float) override {}
    void Checkpoint(int) override {}
    void Finish(int) override {}
    void Failure() override {}
    void Ui(UiSound) override {}
};

std::size_t PartCount(const EditableBlueprint& design) {
    return design.beams.size() + design.wheels.size() + design.engines.size();
}

RunSoundSample SampleRun(const TestRun& run) {
    RunSoundSample sample;
    const VehicleRuntime* vehicle = run.IsSimulating() ? run.Runtime() : nullptr;
    if (vehicle == nullptr)
        return sample;
    sample.vehicle = reinterpret_cast<std::uintptr_t>(vehicle);
    sample.driving = !run.IsPaused() && !run.IsFinished();
    sample.finished = run.IsFinished();
    sample.success = run.Succeeded();
    sample.checkpoints = run.CheckpointsPassed();
    sample.stars = run.EarnedStars();
    if (const auto& launched = run.LaunchBlueprint())
        sample.engines = static_cast<std::int32_t>(launched->engines.size());
    if (const DriveController* drive = vehicle->Drive()) {
        sample.power = drive->PowerRatio();
        sample.groundedWheels = drive->GroundedWheelCount();
    }
    if (const host::Rigidbody2D* body = vehicle->MainBody())
        sample.verticalVelocity = body->LinearVelocity().y;
    float rim = 0.0f;
    int wheels = 0;
    for (const WheelRuntime& wheel : vehicle->Wheels()) {
        const host::Rigidbody2D* body = wheel.body.Get();
        const host::CircleCollider2D* tyre = wheel.collider.Get();
        if (body == nullptr || tyre == nullptr)
            continue;
        rim += std::fabs(body->AngularVelocity()) * std::numbers::pi_v<float> / 180.0f * tyre->Radius();
        ++wheels;
    }
    sample.wheelSpeed = wheels > 0 ? rim / static_cast<float>(wheels) : 0.0f;
    return sample;
}

} // namespace

void EditorSounds::Start() {
    _editor = Object().GetComponent<S1BuildEditorController>();
    _director = Object().GetComponent<SoundDirector>();
    if (const S1BuildEditorController* editor = _editor.Get()) {
        _parts = PartCount(editor->Session().Current());
        _refusals = editor->Session().RefusalCount();
    }
}

void EditorSounds::Update() {
    // An output that is off (a headless run, a simulation) plays nothing, whatever the switch says:
    // nothing is followed until it is on again, and then the run is caught up without a sound.
    if (Host().audio->GetMode() == host::AudioOut::Mode::Off) {
        _behind = true;
        return;
    }
    const S1BuildEditorController* editor = _editor.Get();
    const SoundDirector* director = _director.Get();
    if (editor == nullptr)
        return;
    const std::size_t parts = PartCount(editor->Session().Current());
    const std::uint32_t refusals = editor->Session().RefusalCount();
    const RunSoundSample sample = SampleRun(editor->Run());
    if (_behind) {
        // What happened while nothing could be heard (parts placed, edits refused, checkpoints passed,
        // the run's end) is taken as already heard.
        _behind = false;
        _parts = parts;
        _refusals = refusals;
        NoCues none;
        _run.Update(sample, none);
    }
    const bool added = parts > _parts;
    const bool refused = refusals != _refusals;
    _parts = parts;
    _refusals = refusals;
    SoundSynth& synth = SoundSynth::Installed(*Host().audio);
    if (director == nullptr || !director->SoundOn()) {
        synth.SetEngines(0, 0.0f, 0.0f);
        NoCues none;
        _run.Update(sample, none);
        return;
    }
    if (added)
        synth.Ui(UiSound::Place);
    if (refused)
        synth.Ui(UiSound::Refusal);
    _run.Update(sample, synth);
}

void EditorSounds::OnDestroy() {
    // The engines stop with the editor; the output and its synthesiser outlive the scene.
    SoundSynth::Installed(*Host().audio).SetEngines(0, 0.0f, 0.0f);
}

} // namespace game
