// Packing ghosts: lattice integers, second-order prediction, deflate, and a reader that checks it all.
#include "game/ghost/ghost_codec.hpp"

#include "game/domain/byte_stream.hpp"
#include "game/domain/url_safe_text.hpp"
#include "game/ghost/ghost_sample_packer.hpp"
#include "game/ghost/ghost_track.hpp"
#include "host/compress/compress.hpp"

#include <array>
#include <cmath>

namespace game {

namespace {

// Turns a ghost run into compact bytes and back. Write rounds values to integer steps, has
// GhostSamplePacker code the frames, and wraps the result behind a version byte, a checksum and
// the unpacked length. Read takes the wrapping off, then reads the fields in the order Write put
// them out, so a change to the order on one side must be made on the other too. Both sides refuse
// a run outside the shared limits, Write with an empty vector and Read with an error text. ToText
// and FromText only change how the finished bytes are carried.
constexpr std::int64_t MaxCoordinateSteps =
    static_cast<std::int64_t>(GhostCodec::MaxCoordinate) * GhostCodec::StepsPerMetre;
constexpr std::int64_t MaxAngleSteps =
    static_cast<std::int64_t>(GhostCodec::MaxAngle) * GhostCodec::StepsPerDegree;
constexpr std::int64_t MaxTimeSteps =
    static_cast<std::int64_t>(GhostCodec::MaxDuration) * GhostCodec::StepsPerSecond;

bool Within(float value, float bound) {
    return std::fabs(value) <= bound; // false for NaN
}

} // namespace

std::vector<std::uint8_t> GhostCodec::Write(const GhostRun& run, Packing packing) {
    // The frames are packed before anything else because their count goes into the header, ahead
    // of their bytes.
    GhostSamplePacker samples(run.wheelSizes.size());
    samples.Reserve(run.frames.size());
    for (const GhostFrame& frame : run.frames)
        samples.Add(frame);
    // The ranges are written as negated "inside" tests so that NaN, which fails every comparison,
    // is refused as well.
    if (samples.Failed() || !(run.sampleInterval >= MinSampleInterval && run.sampleInterval <= MaxDuration) ||
        run.wheelSizes.size() > MaxWheels || run.beams.size() > MaxBeams ||
        run.checkpointTimes.size() > MaxCheckpoints || samples.Count() > MaxFrames ||
        !(run.finishTime >= 0.0f && run.finishTime <= MaxDuration))
        return {};
    ByteWriter out;
    out.Reserve(32 + 16 * run.beams.size() + samples.Bytes().size());
    out.Unsigned(static_cast<std::uint64_t>(LatticeSteps(run.sampleInterval, StepsPerSecond)));
    out.Unsigned(run.wheelSizes.size());
    out.Unsigned(run.beams.size());
    out.Unsigned(run.checkpointTimes.size());
    out.Unsigned(samples.Count());
    for (const BeamData& beam : run.beams) {
        for (const float c : {beam.a.x, beam.a.y, beam.b.x, beam.b.y}) {
            // Checked before the conversion, so a NaN or far-off coordinate never reaches the
            // rounding to steps.
            if (!Within(c, MaxCoordinate))
                return {};
            out.Signed(LatticeSteps(c, StepsPerMetre));
        }
    }
    for (const WheelSize size : run.wheelSizes)
        out.Byte(IsSmall(size) ? 0 : 1);
    out.Unsigned(static_cast<std::uint64_t>(LatticeSteps(run.finishTime, StepsPerSecond)));
    std::int64_t previous = 0;
    for (const float time : run.checkpointTimes) {
        const std::int64_t t = LatticeSteps(time, StepsPerSecond);
        if (!(time >= 0.0f && time <= MaxDuration) || t < previous)
            return {};
        // Checkpoints are stored as gaps from the one before: steps 100, 250 and 400 go out as
        // 100, 150 and 150. Equal times give a gap of 0; a time that runs backwards has no
        // unsigned gap and fails the whole write.
        out.Unsigned(static_cast<std::uint64_t>(t - previous));
        previous = t;
    }
    out.Bytes(samples.Bytes());
    const std::vector<std::uint8_t> raw = out.Take();
    if (raw.size() > MaxUnpackedBytes)
        return {};
    ByteWriter packed;
    packed.Byte(Version);
    // Taken over the unpacked bytes, so Read can compare it only after inflating.
    const std::uint32_t crc = host::Compress::Crc32(raw);
    // Lowest byte first: 0x11223344 goes out as 44 33 22 11.
    for (int shift = 0; shift < 32; shift += 8)
        packed.Byte(static_cast<std::uint8_t>(crc >> shift));
    packed.Unsigned(raw.size());
    // The packing used is not recorded, since Read puts either form through the same Inflate.
    packed.Bytes(packing == Packing::Quick ? host::Compress::Store(raw) : host::Compress::Deflate(raw));
    return packed.Take();
}

GhostReadResult GhostCodec::Read(std::span<const std::uint8_t> bytes) {
    GhostReadResult result;
    // The run is moved into the result only at the very end, so a failure never hands out a partly
    // read one.
    const auto fail = [&result](std::string reason) {
        result.error = "the ghost " + std::move(reason);
        return std::move(result);
    };
    if (bytes.empty())
        return fail("is empty");
    if (bytes[0] != Version)
        return fail("has format version " + std::to_string(bytes[0]) + ", this game reads " +
                    std::to_string(Version));
    ByteReader header(bytes.subspan(1));
    std::uint32_t crc = 0;
    for (int shift = 0; shift < 32; shift += 8)
        crc |= std::uint32_t{header.Byte()} << shift;
    // Accepts any 64-bit length here, so that an oversized one gets its own message below instead
    // of being reported as cut short.
    const std::uint64_t size = header.Unsigned(~std::uint64_t{0});
    if (header.Failed())
        return fail("is cut short");
    if (size > MaxUnpackedBytes)
        return fail("would unpack to " + std::to_string(size) + " bytes, more than " +
                    std::to_string(MaxUnpackedBytes));
    // What the header reader has left is the packed body, which is why it is counted from the end
    // of the input.
    host::InflateResult inflated =
        host::Compress::Inflate(bytes.last(header.Remaining()), static_cast<std::size_t>(size));
    if (!inflated)
        return fail("does not unpack: " + inflated.error);
    if (inflated.bytes.size() != size)
        return fail("unpacks to another length than it says");
    if (host::Compress::Crc32(inflated.bytes) != crc)
        return fail("is damaged (its checksum does not match)");

    // A matching checksum does not prove that the values are in range, so each number is still
    // read against its own limit.
    ByteReader in(inflated.bytes);
    GhostRun run;
    const std::uint64_t interval = in.Unsigned(static_cast<std::uint64_t>(MaxTimeSteps));
    const std::uint64_t wheels = in.Unsigned(MaxWheels);
    const std::uint64_t beams = in.Unsigned(MaxBeams);
    const std::uint64_t checkpoints = in.Unsigned(MaxCheckpoints);
    const std::uint64_t frames = in.Unsigned(MaxFrames);
    if (in.Failed())
        return fail("has a bad header: " + in.Error());
    // Compared in steps rather than seconds, so an interval of exactly the minimum passes after
    // rounding.
    if (interval < static_cast<std::uint64_t>(LatticeSteps(MinSampleInterval, StepsPerSecond)))
        return fail("samples faster than every " + std::to_string(MinSampleInterval) + " s");
    run.sampleInterval = LatticeValue(static_cast<std::int64_t>(interval), StepsPerSecond);
    // This loop and those below stop at the first failed read; the check after the frames reports
    // it.
    for (std::uint64_t i = 0; i < beams && !in.Failed(); ++i) {
        std::array<float, 4> c{};
        for (float& v : c)
            v = LatticeValue(in.Signed(MaxCoordinateSteps), StepsPerMetre);
        run.beams.emplace_back(Vec2{c[0], c[1]}, Vec2{c[2], c[3]});
    }
    for (std::uint64_t i = 0; i < wheels && !in.Failed(); ++i)
        run.wheelSizes.push_back(in.Byte() == 0 ? WheelSize::Small : WheelSize::Large);
    run.finishTime = LatticeValue(
        static_cast<std::int64_t>(in.Unsigned(static_cast<std::uint64_t>(MaxTimeSteps))), StepsPerSecond);
    std::int64_t time = 0;
    for (std::uint64_t i = 0; i < checkpoints && !in.Failed(); ++i) {
        time += static_cast<std::int64_t>(in.Unsigned(static_cast<std::uint64_t>(MaxTimeSteps)));
        // Each gap is within the limit by itself, but their sum may not be. Checking on every pass
        // also keeps the sum far from overflow.
        if (time > MaxTimeSteps)
            return fail("passes a checkpoint after " + std::to_string(static_cast<int>(MaxDuration)) + " s");
        run.checkpointTimes.push_back(LatticeValue(time, StepsPerSecond));
    }
    // Track 0 follows the car's frame and the rest its wheels, each predicting from its own
    // earlier steps.
    std::vector<GhostTrack> tracks(1 + wheels);
    // Frame gaps are stored less one, so times strictly increase: starting from -1, stored values
    // 0 and 4 give steps 0 and 5.
    time = -1;
    run.frames.reserve(static_cast<std::size_t>(frames));
    for (std::uint64_t f = 0; f < frames && !in.Failed(); ++f) {
        time += 1 + static_cast<std::int64_t>(in.Unsigned(static_cast<std::uint64_t>(MaxTimeSteps)));
        if (time > MaxTimeSteps)
            return fail("runs past " + std::to_string(static_cast<int>(MaxDuration)) + " s");
        GhostFrame frame{LatticeValue(time, StepsPerSecond), {}, {}};
        frame.wheels.reserve(static_cast<std::size_t>(wheels));
        for (std::size_t body = 0; body < tracks.size() && !in.Failed(); ++body) {
            std::array<std::int64_t, 3> steps{};
            for (std::size_t i = 0; i < 3; ++i) {
                const std::int64_t bound = i < 2 ? MaxCoordinateSteps : MaxAngleSteps;
                // A correction can exceed the bound itself. With a bound of 100, steps of -100
                // then 100 extrapolate to 300, and a true value of -100 then needs -400, hence
                // four times the bound.
                steps[i] = tracks[body].Predict(i) + in.Signed(4 * bound);
                if (!in.Failed() && (steps[i] > bound || steps[i] < -bound))
                    return fail("moves a body beyond the range a run can reach");
            }
            // The track is fed the exact integer steps, not the converted floats, so rounding
            // errors cannot build up from frame to frame.
            tracks[body].Push(steps);
            const GhostPose pose{
                {LatticeValue(steps[0], StepsPerMetre), LatticeValue(steps[1], StepsPerMetre)},
                LatticeValue(steps[2], StepsPerDegree)};
            if (body == 0)
                frame.frame = pose;
            else
                frame.wheels.push_back(pose);
        }
        run.frames.push_back(std::move(frame));
    }
    if (in.Failed())
        return fail("is not readable: " + in.Error());
    if (!in.AtEnd())
        return fail("has bytes after its end");
    result.run = std::move(run);
    return result;
}

std::string GhostCodec::ToText(std::span<const std::uint8_t> bytes) {
    return UrlSafeText::Encode(bytes);
}

// Undoes the text form only; the bytes still have to pass Read before they are a run.
std::optional<std::vector<std::uint8_t>> GhostCodec::FromText(std::string_view text) {
    return UrlSafeText::Decode(text);
}

} // namespace game
