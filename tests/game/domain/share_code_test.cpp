// Share codes: the example car and a car at the editor's limits in few characters, random editor-made
// cars coming back as their quantised selves, and each kind of hostile code refused with its own reason.
#include "fixtures/blueprint_fixtures.hpp"
#include "fixtures/reference_designs.hpp"
#include "fixtures/share_code_fixtures.hpp"
#include "game/domain/blueprint_json.hpp"
#include "game/domain/share_code.hpp"

#include <bit>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace game {
namespace {

// Handed to Read as the number of levels and used as the modulus for picking levels below, so
// valid ids run from 1 to 10 and the level 42 record is refused.
constexpr std::int32_t Levels = 10;

SharedCar Car(EditableBlueprint design, std::int32_t level = 1) {
    return SharedCar{level, std::move(design), {}};
}

// Uses EXPECT because a function that returns a value cannot use ASSERT. When writing fails it
// returns an empty string, which Read then refuses, so the test goes on without touching an empty
// optional.
std::string CodeOf(const SharedCar& car) {
    const ShareCodeWriteResult written = ShareCode::Write(car);
    EXPECT_TRUE(written) << written.error;
    return written.code.value_or("");
}

// Writes the design, reads it back and compares it with one of two expectations, chosen by the
// reader's rounded flag: the quantised design, or the original with only the name and wheel sizes
// normalised.
void ExpectRoundTrip(const EditableBlueprint& design, std::int32_t level, const std::string& what) {
    const std::string code = CodeOf(Car(design, level));
    const ShareCodeReadResult read = ShareCode::Read(code, Levels);
    // Must be an ASSERT, since the lines below dereference read.car, which holds nothing after a
    // refusal.
    ASSERT_TRUE(read) << what << ": " << read.error << "\n" << code;
    EXPECT_EQ(read.car->levelId, level) << what;
    // Bit for bit unless it had to be rounded to keep the code short.
    EditableBlueprint renamed = design;
    // The code does not carry the design's own name. The reader names the car after its level, for
    // example "level-2-player", so the expected copy is renamed the same way.
    renamed.id = ShareCode::DesignName(level);
    // Only two wheel sizes survive the trip, so any other stored value is first mapped to the one
    // IsSmall chooses. Without this an odd size would fail the exact comparison.
    for (EditableWheel& wheel : renamed.wheels)
        wheel.size = IsSmall(wheel.size) ? WheelSize::Small : WheelSize::Large;
    if (read.car->rounded)
        EXPECT_EQ(read.car->design, ShareCode::Quantise(design, level)) << what << "\n" << code;
    else
        EXPECT_EQ(BlueprintJson::Write(read.car->design), BlueprintJson::Write(renamed)) << what;
    EXPECT_TRUE(read.car->ghost.empty()) << what;
}

TEST(ShareCodeTest, ExampleCarFitsInEightyCharactersAndComesBackBitForBit) {
    EditableBlueprint example = fixtures::ExampleCarDesign(1);
    const std::string code = CodeOf(Car(example));
    RecordProperty("exampleCarChars", static_cast<int>(code.size()));
    std::printf("example car: %zu characters: %s\n", code.size(), code.c_str());
    EXPECT_LE(code.size(), 80u) << code;
    EXPECT_TRUE(code.starts_with("VT1.")) << code;
    // Skips the four characters of "VT1.", whose dot is not in the alphabet of the rest. The cast
    // matters because isalnum is undefined for negative char values.
    for (const char c : code.substr(4))
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << code;
    // Blanks and line ends around a code are accepted, as they come along when text is pasted; a
    // space inside the code is refused, which the hostile cases check.
    const ShareCodeReadResult read = ShareCode::Read("  " + code + "\r\n", Levels);
    ASSERT_TRUE(read) << read.error;
    // The code the README shows.
    EXPECT_EQ(code, "VT1.ADEBMgUFAgEAOTYAdAACZQAELBoCLBkIAAIEAgMCAgQABAEAAwQwVQAAVAAcKQAAAQwG7tYsUw");
    // Drawn on round numbers, the car needs no rounding at all: only its name changes.
    example.id = "level-1-player";
    EXPECT_EQ(BlueprintJson::Write(read.car->design), BlueprintJson::Write(example));
}

TEST(ShareCodeTest, CarsAtTheEditorsLimitsFitInSixHundredCharacters) {
    std::size_t longest = 0;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        // The four counts below guard the fixture itself. If LimitDesign produced smaller cars,
        // the 600 character bound would pass without saying anything about cars at the limits.
        const EditableBlueprint d = fixtures::LimitDesign(seed);
        EXPECT_GE(d.nodes.size(), 38u) << seed;
        EXPECT_GE(d.beams.size(), 56u) << seed;
        EXPECT_EQ(d.wheels.size(), 6u) << seed;
        EXPECT_EQ(d.engines.size(), 4u) << seed;
        const std::string code = CodeOf(Car(d, 4));
        EXPECT_LE(code.size(), 600u) << "seed " << seed;
        longest = std::max(longest, code.size());
        // A short code is worth nothing if it drops detail, so each limit car is also read back
        // and compared.
        ExpectRoundTrip(d, 4, "limit seed " + std::to_string(seed));
    }
    const std::string truss = CodeOf(Car(fixtures::MaximalDesign()));
    EXPECT_LE(truss.size(), 600u);
    ExpectRoundTrip(fixtures::MaximalDesign(), 1, "maximal truss");
    std::printf("limit designs: longest %zu characters; the maximal truss %zu\n", longest, truss.size());
}

TEST(ShareCodeTest, RandomEditorMadeCarsComeBackEqualAfterQuantisation) {
    for (std::uint32_t seed = 1; seed <= 150; ++seed) {
        // The second argument runs from 5 to 44 and wraps: seed 39 gives 44 and seed 40 gives 5.
        const EditableBlueprint d = fixtures::RandomEditorDesign(seed, static_cast<int>(seed % 40) + 5);
        // The remainder plus one keeps the level within 1 to 10: seed 9 gives level 10 and seed 10
        // gives level 1.
        ExpectRoundTrip(d, static_cast<std::int32_t>(seed % Levels) + 1, "seed " + std::to_string(seed));
        // HasFailure also sees the EXPECT failures inside ExpectRoundTrip, so the run ends at the
        // first bad seed instead of printing up to 150 similar reports.
        if (::testing::Test::HasFailure())
            return;
    }
    // The reference cars of every level, too.
    for (const fixtures::ReferenceDesign& reference : fixtures::ReferenceDesigns())
        ExpectRoundTrip(reference.design, reference.level, reference.name);
    // The case with no parts at all, where each of the element counts is zero.
    ExpectRoundTrip(EditableBlueprint{}, 3, "empty design");
}

TEST(ShareCodeTest, QuantisationRoundsToTheMillimetreAndWheelSizesToSmallOrLarge) {
    EditableBlueprint d;
    d.nodes.push_back({d.AllocateId(), {0.12345f, -1.0005f}});
    d.nodes.push_back({d.AllocateId(), {1.0f / 3.0f, 2.0f}});
    // The ends 1 and 2 are the ids the two nodes were just given, so the order of the AllocateId
    // calls above matters.
    d.beams.push_back({d.AllocateId(), 1, 2});
    // A size value other than Small and Large, to show that it becomes Large and is not passed
    // through.
    d.wheels.push_back({d.AllocateId(), {0.5f, 0.0f}, static_cast<WheelSize>(7)});
    const EditableBlueprint q = ShareCode::Quantise(d, 2);
    // Positions are rounded in steps of a millimetre: 0.12345 is 123.45 steps and becomes 123, and
    // a third is 333.33 steps and becomes 333.
    EXPECT_EQ(q.nodes[0].position, (Vec2{0.123f, -1.0f})); // -1000.5 steps goes to the even -1000
    EXPECT_EQ(q.nodes[1].position, (Vec2{0.333f, 2.0f}));
    EXPECT_EQ(q.wheels[0].size, WheelSize::Large);
    EXPECT_EQ(q.id, "level-2-player");
    ExpectRoundTrip(d, 2, "rounded");
}

// Each design starts from a fixture and gets one change, so a refusal can only come from that
// change. The level and the ghost size are tested on an unchanged design, the ghost being one byte
// over its maximum.
TEST(ShareCodeTest, WriterRefusesWhatNoCodeCarries) {
    EditableBlueprint far = fixtures::StandardDesign();
    far.nodes[0].position.x = 1001.0f;
    EditableBlueprint notANumber = fixtures::StandardDesign();
    notANumber.wheels[0].position.y = std::numeric_limits<float>::quiet_NaN();
    EditableBlueprint clash = fixtures::StandardDesign();
    // Ids are shared by all kinds of element, so an engine with a node's id is a clash although
    // each list on its own holds no duplicate.
    clash.engines[0].id = clash.nodes[0].id;
    EditableBlueprint many = fixtures::MaximalDesign();
    // The maximal design already has the 40 nodes a code may carry; this one makes 41.
    many.nodes.push_back({many.AllocateId(), {0.0f, 0.0f}});
    for (const auto& [what, car] : std::vector<std::pair<std::string, SharedCar>>{
             {"far", Car(far)},
             {"nan", Car(notANumber)},
             {"clash", Car(clash)},
             {"41 nodes", Car(many)},
             {"level 0", Car(fixtures::StandardDesign(), 0)},
             {"huge ghost", SharedCar{1, fixtures::StandardDesign(),
                                      std::vector<std::uint8_t>(ShareCode::MaxGhostBytes + 1)}}}) {
        // Calls Write directly because CodeOf would report the expected refusal as a failure.
        const ShareCodeWriteResult written = ShareCode::Write(car);
        EXPECT_FALSE(written) << what;
        EXPECT_FALSE(written.error.empty()) << what;
    }
}

TEST(ShareCodeTest, GhostBytesTravelWithTheCar) {
    std::vector<std::uint8_t> ghost(3000);
    // Gives the pattern 0, 7, 1, 8, 2 and so on, repeating after 13 bytes. Neighbouring bytes
    // differ, so a lost or shifted byte shows up in the comparison.
    for (std::size_t i = 0; i < ghost.size(); ++i)
        ghost[i] = static_cast<std::uint8_t>(i * 7 % 13);
    // Builds the SharedCar by hand because Car leaves the ghost empty.
    const std::string code = CodeOf(SharedCar{2, fixtures::StandardDesign(), ghost});
    const ShareCodeReadResult read = ShareCode::Read(code, Levels);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.car->ghost, ghost);
    EXPECT_EQ(read.car->levelId, 2);
}

// A record as the writer lays it out, field by field, for building hostile ones.
struct RecordBuilder {
    // Left open to the tests so that raw bytes can be added which U and S would not produce, as
    // the overlong number below does.
    ByteWriter out;
    // U and S return the builder so that a record can be written as one chain in field order.
    // Which of the two is used must match the field, since signed values are stored in another
    // form.
    RecordBuilder& U(std::uint64_t v) {
        out.Unsigned(v);
        return *this;
    }
    RecordBuilder& S(std::int64_t v) {
        out.Signed(v);
        return *this;
    }
    std::vector<std::uint8_t> Take() { return out.Take(); }
};

// level, lattice, counts (nodes beams wheels engines), then per element its id step and data.
std::vector<std::uint8_t> TwoNodeRecord(std::uint64_t level = 1, std::int64_t secondNodeIdStep = 0,
                                        std::uint64_t beamEnd = 1, std::int64_t x = 1000) {
    RecordBuilder r;
    // Level, lattice 1, then two nodes, one beam, no wheels and no engines. The counts must agree
    // with the elements written below, or the reader takes one field for another.
    r.U(level).U(1).U(2).U(1).U(0).U(0);
    r.U(0).S(0).S(1000);             // node 1 at (0, 1)
    // Each value is a difference from the node before: y is 0 because it stays at 1000, and an id
    // step of 0 means the next id, 2. A step of -1 gives id 1 again, which is how the clashing ids
    // case is made.
    r.S(secondNodeIdStep).S(x).S(0); // node 2 (id step as zigzag) at (x, 1) mm
    // The 4 is the zigzag form of +2, which on top of the first id, 1, makes 3. The ends are
    // places in the node list and not ids, so beamEnd 0 joins the beam to its own start and 5
    // points at no node.
    r.U(4).U(0).U(beamEnd);          // beam 3 joins them
    r.U(0);                          // nextId 4
    r.U(0);                          // every coordinate on the lattice
    return r.Take();
}

TEST(ShareCodeTest, FramedRecordsOfTheWriterReadBack) {
    // The test's framing matches the writer's, so the hostile records below reach the content checks.
    const ShareCodeReadResult read = ShareCode::Read(fixtures::FrameRecord(TwoNodeRecord(), false), Levels);
    ASSERT_TRUE(read) << read.error;
    ASSERT_EQ(read.car->design.nodes.size(), 2u);
    EXPECT_EQ(read.car->design.nodes[1].position, (Vec2{1.0f, 1.0f}));
    EXPECT_EQ(read.car->design.beams[0].id, 3);
    EXPECT_EQ(read.car->design.nextId, 4);
    // The same record must also read back with the other framing, which the decompression cases
    // below depend on.
    EXPECT_TRUE(ShareCode::Read(fixtures::FrameRecord(TwoNodeRecord(), true), Levels));
}

TEST(ShareCodeTest, HostileCodesAreEachRefusedWithTheirOwnReason) {
    const std::string good = CodeOf(Car(fixtures::MaximalDesign()));
    std::string flipped = good;
    // Picks a different character that is still in the alphabet, so the code gets past the
    // character check and fails on its checksum.
    flipped[good.size() / 2] = flipped[good.size() / 2] == 'A' ? 'B' : 'A';
    // Eight times the largest record, all zeros, so it packs into a short code. What refuses it
    // has to be the limit on the unpacked size, not the limit on the code's length.
    std::vector<std::uint8_t> bomb(ShareCode::MaxRecordBytes * 8, 0);
    RecordBuilder hugeCount;
    // Announces 2^30 nodes and holds none. The expected reason is the limit of 40, so the count
    // must be refused before any node is read or room is made for it.
    hugeCount.U(1).U(1).U(1u << 30).U(0).U(0).U(0);
    RecordBuilder longNumber;
    // One node whose id step is present; the eleven 0xFF bytes then stand where its x is expected.
    // The number must be refused as out of range and not as a record that ends early.
    longNumber.U(1).U(1).U(1).U(0).U(0).U(0).U(0);
    for (int i = 0; i < 11; ++i)
        longNumber.out.Byte(0xFF);
    std::vector<std::uint8_t> trailing = TwoNodeRecord();
    trailing.push_back(0);
    // The second node's x made exact with a residual that lands on infinity, and one that lands a metre
    // away from its lattice point.
    const auto withResidual = [](std::int64_t residual) {
        // The last byte of the plain record is its residual count of 0. It is replaced by a count
        // of 1, the coordinate's index and the residual. Coordinates are numbered x, y for each
        // node in turn, so 0 and 1 belong to the first node.
        std::vector<std::uint8_t> record = TwoNodeRecord();
        record.pop_back(); // the empty residual list
        ByteWriter tail;
        tail.Unsigned(1);
        tail.Unsigned(2); // coordinate 2: the second node's x
        tail.Signed(residual);
        record.insert(record.end(), tail.Data().begin(), tail.Data().end());
        return record;
    };
    // A residual is the distance between two floats' bit patterns. The lattice point is 1.0,
    // stored as 0x3F800000, and infinity is 0x7F800000, so the residual is 0x40000000.
    const std::int64_t toInfinity = 0x7F800000 - std::bit_cast<std::int32_t>(1.0f);
    // From 0x3F800000 for 1.0 to 0x40000000 for 2.0 the distance is 0x800000. The result is an
    // ordinary finite number, so only the check against the lattice point can refuse it.
    const std::int64_t toTwo = std::bit_cast<std::int32_t>(2.0f) - std::bit_cast<std::int32_t>(1.0f);
    std::vector<std::uint8_t> cut = TwoNodeRecord();
    // Removes the beam's second end, the next id and the residual count, one byte each, so the
    // record stops in the middle of its beam.
    cut.resize(cut.size() - 3);

    // Name, input and the two things expected of the refusal. The fault alone would not do: many
    // cases share BadContent, and only the reason shows that the intended check fired.
    struct Case {
        std::string name;
        std::string code;
        ShareCodeFault fault;
        std::string reason; ///< a part of the message
    };
    // Most entries spoil one thing in an otherwise good code or record, so an earlier check does
    // not hide the one being tested. Reported positions count from one: index 10 is "character
    // 11". The ghost case sets the ghost flag on a record without ghost bytes.
    const std::vector<Case> cases = {
        {"empty", "", ShareCodeFault::NotAShareCode, "not a share code"},
        {"wrong prefix", "XT1." + good.substr(4), ShareCodeFault::NotAShareCode, "not a share code"},
        {"no version", "VT." + good.substr(4), ShareCodeFault::NotAShareCode, "not a share code"},
        {"design text", R"({"id":"editable"})", ShareCodeFault::NotAShareCode, "not a share code"},
        {"too long", "VT1." + std::string(ShareCode::MaxCodeChars, 'A'), ShareCodeFault::NotAShareCode,
         "longer"},
        {"unknown version", "VT2." + good.substr(4), ShareCodeFault::UnknownVersion, "version 2"},
        {"huge version", "VT999999." + good.substr(4), ShareCodeFault::UnknownVersion, "version 999999"},
        {"bad character", good.substr(0, 10) + "*" + good.substr(11), ShareCodeFault::BadCharacter,
         "character 11"},
        {"space inside", good.substr(0, 10) + " " + good.substr(10), ShareCodeFault::BadCharacter,
         "character"},
        {"truncated", good.substr(0, good.size() - 9), ShareCodeFault::CutShort, "cut short"},
        {"prefix only", "VT1.", ShareCodeFault::CutShort, "cut short"},
        {"flipped character", flipped, ShareCodeFault::Damaged, "checksum"},
        {"extra characters", good + "AAAA", ShareCodeFault::Damaged, "follow"},
        {"decompression bomb", fixtures::FrameRecord(bomb, true, false, ShareCode::MaxRecordBytes),
         ShareCodeFault::Unpack, "more than"},
        {"claims gigabytes", fixtures::FrameRecord(bomb, true, false, std::int64_t{1} << 32),
         ShareCodeFault::Unpack, "more than"},
        {"unknown flag", fixtures::FrameRecord(TwoNodeRecord(), false, false, -1, 0x80),
         ShareCodeFault::BadContent, "features"},
        {"huge count", fixtures::FrameRecord(hugeCount.Take(), false), ShareCodeFault::BadContent,
         "at most 40"},
        {"number too long", fixtures::FrameRecord(longNumber.Take(), false), ShareCodeFault::BadContent,
         "out of range"},
        {"point too far", fixtures::FrameRecord(TwoNodeRecord(1, 0, 1, 2'000'000), false),
         ShareCodeFault::BadContent, "beyond"},
        {"clashing ids", fixtures::FrameRecord(TwoNodeRecord(1, -1), false), ShareCodeFault::BadContent,
         "used twice"},
        {"beam to a missing node", fixtures::FrameRecord(TwoNodeRecord(1, 0, 5), false),
         ShareCodeFault::BadContent, "does not hold"},
        {"beam onto itself", fixtures::FrameRecord(TwoNodeRecord(1, 0, 0), false), ShareCodeFault::BadContent,
         "itself"},
        {"infinite coordinate", fixtures::FrameRecord(withResidual(toInfinity), false),
         ShareCodeFault::BadContent, "off its lattice point"},
        {"coordinate off its lattice point", fixtures::FrameRecord(withResidual(toTwo), false),
         ShareCodeFault::BadContent, "off its lattice point"},
        {"unknown level", fixtures::FrameRecord(TwoNodeRecord(42), false), ShareCodeFault::BadContent,
         "level 42"},
        {"bytes after the record", fixtures::FrameRecord(trailing, false), ShareCodeFault::BadContent,
         "after"},
        {"record cut short", fixtures::FrameRecord(cut, false), ShareCodeFault::BadContent, "ends early"},
        {"ghost cut short", fixtures::FrameRecord(TwoNodeRecord(), false, true), ShareCodeFault::BadContent,
         "ends early"},
    };
    for (const Case& c : cases) {
        const ShareCodeReadResult read = ShareCode::Read(c.code, Levels);
        EXPECT_FALSE(read) << c.name;
        EXPECT_EQ(read.fault, c.fault) << c.name << ": " << read.error;
        // Searches for a part of the message, so its wording may change around the key words.
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.name << ": " << read.error;
        // A reason must stay on one line, whatever text the code contained.
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << c.name;
    }
}

} // namespace
} // namespace game
