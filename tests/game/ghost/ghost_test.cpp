// Ghosts: sampling at a fixed rate, a stored ghost replaying exactly the recorded samples, the longest
// allowed run packing into 40 KB, the checkpoint delta texts, ghosts packed by earlier builds, and damaged
// ghosts refused whole.
#include "game/build/editor/test_run_judge.hpp"
#include "game/domain/s0_prototype_config.hpp"
#include "game/flow/s2_level_catalog.hpp"
#include "game/ghost/ghost_codec.hpp"
#include "game/ghost/ghost_recorder.hpp"
#include "game/ghost/ghost_replay.hpp"
#include "host/compress/compress.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

namespace game {
namespace {

// Drives an invented car through GhostRecorder at sixty frames a second, packs the finished run
// with GhostCodec, and compares what is read back with what was recorded, directly or through
// GhostReplay. MovingCar supplies the poses, and Record feeds them in with rising times: a sample
// for each frame, a checkpoint after the sample of its moment, and Finish last. Comparisons of
// whole runs are exact, which works because the recorder hands out values the codec can store
// without loss. Tests share no state, since each builds its own car and recorder; the last two
// work on altered bytes instead of fresh ones.
constexpr float Frame = 1.0f / 60.0f;

/// A lively car: the frame bouncing along, every wheel spinning and wobbling.
struct MovingCar {
    std::size_t wheels = 2;
    // The fixed seed repeats the same wobble on each run with one standard library. WheelsAt
    // advances this generator, so asking twice for the same time gives different poses, and Record
    // must take the car by reference.
    std::mt19937 random{7};
    GhostPose FrameAt(float t) {
        return {{3.0f * t, 0.6f + 0.3f * std::sin(5.0f * t)}, 20.0f * std::sin(2.0f * t)};
    }
    std::vector<GhostPose> WheelsAt(float t) {
        std::vector<GhostPose> poses;
        std::uniform_real_distribution<float> jitter(-0.004f, 0.004f);
        // Wheels sit 0.4 apart along x, starting 1 behind the frame. The jitter moves y by at most
        // 0.004 and the angle by at most 0.4, noise that keeps neighbouring samples from following
        // a smooth curve.
        for (std::size_t i = 0; i < wheels; ++i)
            poses.push_back({{3.0f * t - 1.0f + 0.4f * static_cast<float>(i), 0.4f + jitter(random)},
                             -400.0f * t + jitter(random) * 100.0f});
        return poses;
    }
};

// Plays the car for the given duration and returns the finished run. Checkpoint times must ascend,
// and at most one is passed per frame, because the loop tests only the next one.
GhostRun Record(MovingCar& car, float duration, std::vector<float> checkpoints = {}) {
    std::vector<BeamData> beams;
    for (int i = 0; i < 60; ++i)
        beams.emplace_back(Vec2{-1.3f + 0.0437f * i, 0.1f}, Vec2{0.2f, 0.55f + 0.01f * i});
    GhostRecorder recorder(beams, std::vector<WheelSize>(car.wheels, WheelSize::Large));
    float t = 0.0f;
    std::size_t next = 0;
    while (t < duration) {
        recorder.Sample(t, car.FrameAt(t), car.WheelsAt(t));
        // The checkpoint gets the time of the first frame at or after the wanted one, so it can be
        // up to a frame late.
        if (next < checkpoints.size() && t >= checkpoints[next])
            recorder.PassCheckpoint(t), ++next;
        t += Frame;
    }
    // Here t is the first frame at or past the duration, so the finish lands slightly after the
    // requested end.
    return recorder.Finish(t, car.FrameAt(t), car.WheelsAt(t));
}

TEST(GhostTest, TheRecorderSamplesAtAFixedRateOnTheGhostsLattice) {
    MovingCar car;
    const GhostRun run = Record(car, 3.0f, {1.0f, 2.0f});
    // Samples every 0.05 s from 0, plus the finish: 60 and one.
    ASSERT_EQ(run.frames.size(), 61u);
    EXPECT_EQ(run.frames[0].time, 0.0f);
    // The first sample is checked exactly above, and the last is the finish, which need not fall
    // on the sampling grid. For i = 20 the accepted window is about 0.9989 to 1.0178 s: one frame
    // late at most, plus a millisecond step and some rounding slack.
    for (std::size_t i = 1; i + 1 < run.frames.size(); ++i) {
        // At the first frame on or after each twentieth, on the millisecond lattice.
        EXPECT_GE(run.frames[i].time, 0.05f * static_cast<float>(i) - 0.0011f) << i;
        EXPECT_LT(run.frames[i].time, 0.05f * static_cast<float>(i) + Frame + 0.0011f) << i;
        EXPECT_EQ(run.frames[i].wheels.size(), 2u);
        // Rounding a recorded coordinate again must change nothing; otherwise storing the run
        // would alter it.
        EXPECT_EQ(run.frames[i].frame.position.x, GhostCodec::Metres(run.frames[i].frame.position.x));
    }
    EXPECT_EQ(run.checkpointTimes.size(), 2u);
    EXPECT_NEAR(run.checkpointTimes[0], 1.0f, Frame + 0.0011f);
    EXPECT_EQ(run.finishTime, run.frames.back().time);
}

TEST(GhostTest, ARunFarOutReadsBackAsRecordedAndOneOutOfRangeStoresNoGhost) {
    // Near the start, 5 km out (where single precision holds the fewest steps), and out of range.
    for (const float offset : {0.0f, 5000.0f, 2.0f * GhostCodec::MaxCoordinate}) {
        MovingCar car;
        GhostRecorder recorder({{Vec2{-1.0f, 0.1f}, Vec2{1.0f, 0.2f}}},
                               std::vector<WheelSize>(car.wheels, WheelSize::Small));
        float t = 0.0f;
        for (; t < 4.0f; t += Frame) {
            GhostPose frame = car.FrameAt(t);
            // Only the frame jumps, and only after 3 s, while the wheels stay near the start.
            // Finish gets the pose without the offset, so the stored samples have to carry a leap
            // out and a leap back.
            if (t > 3.0f)
                frame.position.x += offset;
            recorder.Sample(t, frame, car.WheelsAt(t));
        }
        const GhostRun& run = recorder.Finish(t, car.FrameAt(t), car.WheelsAt(t));
        for (const auto packing : {GhostCodec::Packing::Smallest, GhostCodec::Packing::Quick}) {
            const std::vector<std::uint8_t> bytes = GhostCodec::Write(run, packing);
            // A single coordinate beyond the range empties the whole result, with either packing;
            // no shortened ghost comes out.
            if (offset > GhostCodec::MaxCoordinate) {
                EXPECT_TRUE(bytes.empty());
                continue;
            }
            const GhostReadResult read = GhostCodec::Read(bytes);
            ASSERT_TRUE(read) << read.error;
            EXPECT_EQ(*read.run, run) << offset;
        }
    }
}

TEST(GhostTest, TheStoredFormOfAFixedRunIsTheSameBytesAsEver) {
    // Arithmetic alone makes the run, so every build sees the same floats; the stored blocks are the
    // game's own bytes, so the hash pins the whole form: header, samples, checksum and wrapping.
    const auto at = [](float t, float offset, int body) {
        // A sawtooth from -0.5 up to 0.5 that restarts each second, used where a sine could differ
        // between maths libraries. At t = 1.25 and offset 0, wobble is -0.25, so the frame is at x
        // 3.75, y 0.5125 with angle -7.5, and body 1 is at x 3.35 with angle -500.
        const float wobble = (t - static_cast<float>(static_cast<int>(t))) - 0.5f;
        return GhostPose{{offset + 3.0f * t - 0.4f * static_cast<float>(body), 0.5f + 0.2f * wobble * wobble},
                         body == 0 ? 30.0f * wobble : -400.0f * t};
    };
    const std::pair<float, std::uint32_t> goldens[] = {{0.0f, 0xD05858E7u}, {5000.0f, 0x67BB2216u}};
    for (const auto& [offset, golden] : goldens) {
        GhostRecorder recorder({{Vec2{-1.0f, 0.1f}, Vec2{1.0f, 0.3f}}, {Vec2{1.0f, 0.3f}, Vec2{0.0f, 0.8f}}},
                               {WheelSize::Small, WheelSize::Large});
        float t = 0.0f;
        // Ten seconds of frames, with checkpoints at about 3.33 and 6.67 s. Changing the count,
        // the order of calls or any pose changes the hashes.
        for (int frame = 0; frame < 600; ++frame, t += Frame) {
            recorder.Sample(t, at(t, offset, 0), std::vector<GhostPose>{at(t, offset, 1), at(t, offset, 2)});
            if (frame == 200 || frame == 400)
                recorder.PassCheckpoint(t);
        }
        const GhostRun& run =
            recorder.Finish(t, at(t, offset, 0), std::vector<GhostPose>{at(t, offset, 1), at(t, offset, 2)});
        // FNV-1a over the bytes in order, relying on unsigned multiplication wrapping at 32 bits.
        // An empty ghost would leave the starting value, which matches neither golden.
        std::uint32_t hash = 2166136261u;
        for (const std::uint8_t b : GhostCodec::Write(run, GhostCodec::Packing::Quick))
            hash = (hash ^ b) * 16777619u;
        EXPECT_EQ(hash, golden) << offset;
    }
}

TEST(GhostTest, AStoredGhostReplaysTheRecordedPosesAtItsSamplesAndInterpolatesBetween) {
    MovingCar car;
    const GhostRun run = Record(car, 5.0f, {2.5f});
    // Packed small for a share code, or only wrapped as a finish stores it: the same run reads back.
    std::optional<GhostReadResult> read;
    // Both packings also pass through the text form. The replay below uses the result of the last
    // pass, the quick one.
    for (const GhostCodec::Packing packing : {GhostCodec::Packing::Smallest, GhostCodec::Packing::Quick}) {
        const std::vector<std::uint8_t> packed = GhostCodec::Write(run, packing);
        ASSERT_FALSE(packed.empty());
        const std::optional<std::vector<std::uint8_t>> text =
            GhostCodec::FromText(GhostCodec::ToText(packed));
        ASSERT_TRUE(text);
        read = GhostCodec::Read(*text);
        ASSERT_TRUE(*read) << read->error;
        EXPECT_EQ(*read->run, run);
    }

    const GhostReplay replay(*read->run);
    // Equality is exact here: at a sample's own time the interpolation must return that sample
    // with no rounding of its own.
    for (const GhostFrame& sample : run.frames) {
        const std::optional<GhostFrame> at = replay.At(sample.time);
        ASSERT_TRUE(at);
        EXPECT_EQ(at->frame, sample.frame) << sample.time;
        EXPECT_EQ(at->wheels, sample.wheels) << sample.time;
    }
    const GhostFrame& a = run.frames[10];
    const GhostFrame& b = run.frames[11];
    const GhostFrame mid = *replay.At(0.5f * (a.time + b.time));
    EXPECT_NEAR(mid.frame.position.x, 0.5f * (a.frame.position.x + b.frame.position.x), 1e-5f);
    // The wheel angle is near -210 here, where single-precision values lie about 0.000015 apart,
    // so the 1e-5 allowed for x would be too tight.
    EXPECT_NEAR(mid.wheels[1].angle, 0.5f * (a.wheels[1].angle + b.wheels[1].angle), 1e-3f);
    // Before the start and after the end the ghost holds still.
    EXPECT_EQ(replay.At(-1.0f)->frame, run.frames.front().frame);
    EXPECT_EQ(replay.At(99.0f)->frame, run.frames.back().frame);
    EXPECT_EQ(replay.CheckpointTime(0), run.checkpointTimes[0]);
    EXPECT_FALSE(replay.CheckpointTime(1));
    EXPECT_FALSE(GhostReplay(GhostRun{}).At(1.0f));
}

TEST(GhostTest, ReplayingIntoOneKeptFrameLeavesNothingOfTheFrameBefore) {
    MovingCar car;
    const GhostReplay replay(Record(car, 2.0f));
    // A frame that last showed another car: more wheels, other poses.
    GhostFrame kept{9.0f, {{1.0f, 2.0f}, 3.0f}, GhostWheelPoses(5, GhostPose{{4.0f, 5.0f}, 6.0f})};
    // Runs from before the start to past the end of the two-second ghost, so holding and
    // interpolating both write into the kept frame. Its five old wheels must shrink to two for the
    // comparison to hold.
    for (float t = -0.5f; t < 2.5f; t += Frame) {
        ASSERT_TRUE(replay.At(t, kept)) << t;
        EXPECT_EQ(kept, *replay.At(t)) << t;
    }
    GhostFrame untouched = kept;
    EXPECT_FALSE(GhostReplay(GhostRun{}).At(1.0f, untouched));
    EXPECT_EQ(untouched, kept) << "a ghost without samples leaves the frame as it was";
}

TEST(GhostTest, ASampleHoldsEveryWheelOfTheBusiestCarAndACarWithMoreRecordsNothing) {
    MovingCar busiest;
    busiest.wheels = GhostCodec::MaxWheels;
    const GhostRun six = Record(busiest, 1.0f);
    ASSERT_FALSE(six.frames.empty());
    for (const GhostFrame& sample : six.frames)
        ASSERT_EQ(sample.wheels.size(), GhostCodec::MaxWheels) << sample.time;
    // The run read back is optional, and an empty optional never equals a run, so a refused ghost
    // fails here too.
    EXPECT_EQ(GhostCodec::Read(GhostCodec::Write(six)).run, six);

    // More wheels than a sample holds: no sample is cut short, none is taken, and nothing is packed.
    MovingCar crowded;
    crowded.wheels = GhostWheelPoses::Capacity + 1;
    const GhostRun seven = Record(crowded, 1.0f);
    EXPECT_TRUE(seven.frames.empty());
    EXPECT_TRUE(GhostCodec::Write(seven).empty());
}

TEST(GhostTest, TheLongestAllowedRunOfTheBusiestCarFitsInFortyKilobytes) {
    float longest = 0.0f;
    // Level ids start at 1. Taking the longest limit in the table makes the size check follow any
    // level that is given more time.
    for (std::int32_t id = 1; id <= S2LevelCatalog::Count(); ++id)
        longest = std::max(longest, TestRunJudge::TimeLimit(S2LevelCatalog::Get(id), S0PrototypeConfig{}));
    MovingCar car;
    car.wheels = 6;
    const GhostRun run = Record(car, longest, {1.0f, 2.0f, 3.0f, 4.0f});
    const std::vector<std::uint8_t> packed = GhostCodec::Write(run);
    ASSERT_FALSE(packed.empty());
    std::printf("longest run %.1f s: %zu samples, %zu bytes packed\n", longest, run.frames.size(),
                packed.size());
    // The limit applies to the default packing only; the quick form below just has to read back.
    EXPECT_LE(packed.size(), 40u * 1024u);
    EXPECT_TRUE(GhostCodec::Read(packed));
    // The store's wrapped copy is larger and reads all the same.
    EXPECT_TRUE(GhostCodec::Read(GhostCodec::Write(run, GhostCodec::Packing::Quick)));
}

TEST(GhostTest, CheckpointDeltasReadAsTenthsOfASecondBehindOrAhead) {
    EXPECT_EQ(GhostReplay::DeltaText(5.8f, 5.0f), "+0.8 秒");
    EXPECT_EQ(GhostReplay::DeltaText(4.7f, 5.0f), "\u22120.3 秒");
    EXPECT_EQ(GhostReplay::DeltaText(5.02f, 5.0f), "+0.0 秒");
    // A lead of 0.02 s rounds to zero and must show a plus, not a minus zero. Real leads use the
    // typographic minus sign, not the ASCII hyphen.
    EXPECT_EQ(GhostReplay::DeltaText(4.98f, 5.0f), "+0.0 秒");
    EXPECT_EQ(GhostReplay::DeltaText(10.0f, 22.5f), "\u221212.5 秒");
}

// Earlier builds packed every ghost with zlib's largest window and memory level; the ghosts they stored
// and shared read as the same run, whatever this build's packing now picks.
std::vector<std::uint8_t> RepackAsEarlierBuilds(const std::vector<std::uint8_t>& ghost) {
    std::size_t header = 5; // version and checksum, then the unpacked length
    std::uint64_t size = 0;
    // The length comes in groups of seven bits, lowest first, with the top bit set while more
    // follow: 0xAC 0x02 gives 44 + 256 = 300. Afterwards header is the offset of the first packed
    // byte.
    for (int shift = 0; header < ghost.size(); shift += 7) {
        const std::uint8_t byte = ghost[header++];
        size |= std::uint64_t{byte & 0x7Fu} << shift;
        if ((byte & 0x80u) == 0)
            break;
    }
    const host::InflateResult raw =
        host::Compress::Inflate(std::span(ghost).subspan(header), static_cast<std::size_t>(size));
    EXPECT_TRUE(raw) << raw.error;
    z_stream stream{};
    // The negative window size selects raw deflate without zlib's own header and trailer, since
    // the ghost carries its own checksum and length.
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the worst-case size, so one finishing call is enough; the buffer is then
    // cut to what was written.
    std::vector<std::uint8_t> packed(deflateBound(&stream, static_cast<uLong>(raw.bytes.size())));
    stream.next_in = const_cast<Bytef*>(raw.bytes.data());
    stream.avail_in = static_cast<uInt>(raw.bytes.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    // The old header is kept unchanged, so its checksum and length must describe the unpacked
    // content; a checksum over the packed bytes would no longer match.
    std::vector<std::uint8_t> repacked(ghost.begin(), ghost.begin() + static_cast<std::ptrdiff_t>(header));
    repacked.insert(repacked.end(), packed.begin(), packed.end());
    return repacked;
}

TEST(GhostTest, GhostsPackedByEarlierBuildsReadAsTheSameRun) {
    // A short run, a run past the symbol buffer of the smaller packings, and the longest of the busiest car.
    for (const auto& [wheels, seconds] :
         std::vector<std::pair<std::size_t, float>>{{2, 1.0f}, {2, 12.0f}, {6, 55.0f}}) {
        MovingCar car;
        car.wheels = wheels;
        const GhostRun run = Record(car, seconds, {0.5f});
        const std::vector<std::uint8_t> earlier = RepackAsEarlierBuilds(GhostCodec::Write(run));
        const GhostReadResult read = GhostCodec::Read(earlier);
        ASSERT_TRUE(read) << seconds << " s: " << read.error;
        EXPECT_EQ(read.run, run) << seconds << " s";
        const std::optional<std::vector<std::uint8_t>> text =
            GhostCodec::FromText(GhostCodec::ToText(earlier));
        ASSERT_TRUE(text);
        EXPECT_EQ(GhostCodec::Read(*text).run, run) << seconds << " s, as stored text";
    }
}

TEST(GhostTest, DamagedGhostsAreRefusedWholeAndNoneCrashesTheReader) {
    MovingCar car;
    const std::vector<std::uint8_t> good = GhostCodec::Write(Record(car, 2.0f, {1.0f}));
    std::vector<std::uint8_t> version = good;
    version[0] = 9;
    std::vector<std::uint8_t> crc = good;
    crc[1] ^= 1;
    // The four length bytes after the blank checksum claim 268,435,455 unpacked bytes. The
    // expected error shows that the claim itself is refused, before the checksum is compared.
    std::vector<std::uint8_t> bomb = {GhostCodec::Version, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
    for (const auto& [what, bytes, reason] :
         std::vector<std::tuple<std::string, std::vector<std::uint8_t>, std::string>>{
             {"empty", {}, "empty"},
             {"version", version, "version 9"},
             {"checksum", crc, "checksum"},
             {"cut", std::vector<std::uint8_t>(good.begin(), good.begin() + 4), "cut short"},
             {"truncated data", std::vector<std::uint8_t>(good.begin(), good.end() - 5), "does not unpack"},
             {"bomb", bomb, "more than"},
         }) {
        const GhostReadResult read = GhostCodec::Read(bytes);
        EXPECT_FALSE(read) << what;
        // Checking the reason as well proves that each ghost fails at the intended check and not
        // at an earlier one.
        EXPECT_NE(read.error.find(reason), std::string::npos) << what << ": " << read.error;
    }
    EXPECT_FALSE(GhostCodec::FromText("ab*c"));

    std::mt19937 random(26);
    int loaded = 0;
    for (int i = 0; i < 2000; ++i) {
        std::vector<std::uint8_t> bytes = good;
        const int rounds = 1 + static_cast<int>(random() % 3);
        // A cut at position 0 empties the ghost; without the guard the next round would take a
        // remainder by zero.
        for (int r = 0; r < rounds && !bytes.empty(); ++r) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 3) {
            case 0:
                bytes[at] = static_cast<std::uint8_t>(random());
                break;
            case 1:
                bytes.resize(at);
                break;
            default:
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             static_cast<std::uint8_t>(random()));
                break;
            }
        }
        const GhostReadResult read = GhostCodec::Read(bytes);
        if (read) {
            ++loaded;
            // A changed ghost may still load, for example when the random byte equals the one it
            // replaced. Whatever loads must then be a run that can be written and read again
            // unchanged.
            ASSERT_EQ(GhostCodec::Read(GhostCodec::Write(*read.run)).run, read.run);
        } else {
            ASSERT_FALSE(read.error.empty());
        }
    }
    EXPECT_LT(loaded, 100); // the checksum stands behind the packing
}

} // namespace
} // namespace game
