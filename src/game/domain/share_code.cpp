// Writing and reading share codes: the record, its frame and the code's alphabet.
#include "game/domain/share_code.hpp"

#include "game/domain/blueprint_json.hpp"
#include "game/domain/byte_stream.hpp"
#include "game/domain/url_safe_text.hpp"
#include "host/compress/compress.hpp"

#include <array>
#include <bit>
#include <cmath>

namespace game {

namespace {

// Turns a car into a short text and back. Write checks the car, lays it out as a record of
// varints, deflates the record when that pays, adds a checksum and spells the bytes in a URL-safe
// alphabet; Read takes these layers off from the outside in and stops at the first that does not
// hold. The record has no field names, so Record and ReadRecord must handle the same fields in the
// same order. The point and id helpers carry state from one element to the next, which has to
// advance alike on both sides.
constexpr std::uint8_t FlagDeflated = 1;
constexpr std::uint8_t FlagGhost = 2;
/// The record carries the lattice points only: the exact car would make too long a code.
constexpr std::uint8_t FlagRounded = 4;
constexpr std::size_t CrcBytes = 4;
constexpr std::int64_t MaxSteps = std::int64_t{ShareCode::MaxCoordinateMetres} * ShareCode::StepsPerMetre;
// Coarsest first: the first lattice that carries every coordinate exactly packs the design.
constexpr std::array<std::int32_t, 6> Lattices = {250, 50, 25, 10, 5, 1};
// The reader takes any lattice from 1 to this, not just those in the table, because the record
// states its own.
constexpr std::int32_t MaxLattice = 1000;

// The lattice steps of a coordinate; the caller has checked it is a number within range.
std::int64_t Steps(float coordinate) {
    // Exact: a float's 24 significant bits times 1000 fit in a double.
    return static_cast<std::int64_t>(std::rint(static_cast<double>(coordinate) * ShareCode::StepsPerMetre));
}

// The float nearest to steps / 1000: what a literal such as -1.45f gives, so designs drawn on a grid of
// round numbers come back bit for bit.
float Coordinate(std::int64_t steps) {
    // While the step count is below 2^24 it is exact as a float, so the division is the only
    // rounding. Multiplying by 0.001f would round twice and miss some literals.
    return static_cast<float>(steps) / static_cast<float>(ShareCode::StepsPerMetre);
}

// Float bit patterns as integers in the floats' order, so that the distance between two floats counts
// the floats between them; -0 lies one below +0, so that it too comes back as it was.
std::int64_t OrderedKey(float value) {
    const auto bits = std::bit_cast<std::int32_t>(value);
    // +0 gives 0, -0 gives -1 and the next float below gives -2, so keys run on without a gap
    // across zero.
    return bits < 0 ? -static_cast<std::int64_t>(bits & 0x7FFFFFFF) - 1 : bits;
}

float FromOrderedKey(std::int64_t key) {
    // The inverse of OrderedKey: -1 becomes the bare sign bit, which is -0. A key outside the
    // 32-bit range is cut by the casts, so ReadRecord judges the resulting float and not the key.
    const auto bits = key < 0 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(-key - 1) | 0x80000000u)
                              : static_cast<std::int32_t>(key);
    return std::bit_cast<float>(bits);
}

// Steps converts to an integer, which is undefined for NaN or for a value too large, so Write puts
// every coordinate through this before anything calls Steps.
bool Shareable(float coordinate) {
    return std::isfinite(coordinate) &&
           std::fabs(coordinate) <= static_cast<float>(ShareCode::MaxCoordinateMetres);
}

// Every point of the design in the order the record stores them.
std::vector<Vec2> Points(const EditableBlueprint& design) {
    // Residuals are numbered by this order, two coordinates to a point. ReadRecord finds the point
    // again by the same order of nodes, wheels and engines, so a change here needs one there.
    std::vector<Vec2> points;
    for (const EditableNode& node : design.nodes)
        points.push_back(node.position);
    for (const EditableWheel& wheel : design.wheels)
        points.push_back(wheel.position);
    for (const EditableEngine& engine : design.engines)
        points.push_back(engine.position);
    return points;
}

// Steps of 1500 and -250 fit the 250 lattice; a further 1450 brings it down to 50. The test uses
// rounded steps, so a coordinate between two steps does not by itself force a finer lattice: its
// remainder travels as a residual. A design without points gets 250.
std::int32_t CoarsestLattice(const std::vector<Vec2>& points) {
    for (const std::int32_t lattice : Lattices) {
        bool fits = true;
        for (const Vec2 p : points)
            fits = fits && Steps(p.x) % lattice == 0 && Steps(p.y) % lattice == 0;
        if (fits)
            return lattice;
    }
    return 1;
}

/// Writes points as differences from the point before, in lattice units.
class PointWriter {
public:
    PointWriter(ByteWriter& out, std::int32_t lattice) : _out(out), _lattice(lattice) {}
    // On a lattice of 50, x = 1 m and then 1.5 m become 20 and 30, written as 20 and 10. The
    // division leaves no remainder because CoarsestLattice chose a divisor of all steps. One
    // writer serves the whole record, so the first wheel is measured from the last node.
    void Point(Vec2 p) {
        const std::int64_t x = Steps(p.x) / _lattice;
        const std::int64_t y = Steps(p.y) / _lattice;
        _out.Signed(x - _x);
        _out.Signed(y - _y);
        _x = x;
        _y = y;
    }

private:
    ByteWriter& _out;
    std::int64_t _lattice;
    std::int64_t _x = 0, _y = 0;
};

// Adds the differences up again. Like the writer, it starts at (0, 0) and runs on across the lists
// without a reset.
class PointReader {
public:
    PointReader(ByteReader& in, std::int32_t lattice) : _in(in), _lattice(lattice) {}
    Vec2 Point() {
        // Two points within the range are at most twice the range apart, which bounds each
        // difference. The sum still needs its own check below, since a permitted difference can
        // lead out of the range.
        const std::int64_t range = MaxSteps / _lattice;
        _x += _in.Signed(2 * range);
        _y += _in.Signed(2 * range);
        if (!_in.Failed() && (_x > range || _x < -range || _y > range || _y < -range))
            _in.Fail("a point lies beyond " + std::to_string(ShareCode::MaxCoordinateMetres) + " m");
        return {Coordinate(_x * _lattice), Coordinate(_y * _lattice)};
    }

private:
    ByteReader& _in;
    std::int64_t _lattice;
    std::int64_t _x = 0, _y = 0;
};

/// Ids are stored per list as the step from the id before, less one: the editor appends with rising ids,
/// so most steps are small.
class IdWriter {
public:
    explicit IdWriter(ByteWriter& out) : _out(out) {}
    void Start() { _previous = 0; }
    // Ids 1, 2, 3 give three steps of 0. After 3, id 7 gives step 3, zigzag 6; as a large wheel,
    // with one low bit set, that is written as 13. An id that falls back gives a negative step,
    // which zigzag keeps small. `low` must fit in `lowBits`, or it would spill into the step.
    void Id(std::int32_t id, std::int64_t low = 0, int lowBits = 0) {
        // Taken in 64 bits, since the difference between two 32-bit ids can overflow 32.
        const std::int64_t step = std::int64_t{id} - _previous - 1;
        _previous = id;
        // A wheel tucks its size into the id's number.
        const std::uint64_t zigzag =
            (static_cast<std::uint64_t>(step) << 1) ^ (step < 0 ? ~std::uint64_t{0} : 0);
        _out.Unsigned((zigzag << lowBits) | static_cast<std::uint64_t>(low));
    }

private:
    ByteWriter& _out;
    std::int64_t _previous = 0;
};

class IdReader {
public:
    explicit IdReader(ByteReader& in) : _in(in) {}
    void Start() { _previous = 0; }
    std::int32_t Id(std::uint64_t* low = nullptr, int lowBits = 0) {
        // Steps between 32-bit ids need far fewer than 40 bits even with the size bit, and the
        // limit keeps the sums below from overflowing.
        const std::uint64_t raw = _in.Unsigned(std::uint64_t{1} << 40);
        if (low)
            *low = raw & ((std::uint64_t{1} << lowBits) - 1);
        const std::uint64_t zigzag = raw >> lowBits;
        const auto magnitude = static_cast<std::int64_t>(zigzag >> 1);
        const std::int64_t step = (zigzag & 1) ? -magnitude - 1 : magnitude;
        const std::int64_t id = _previous + 1 + step;
        if (!_in.Failed() && (id < 1 || id >= BlueprintJson::MaxNextId))
            _in.Fail("an element id is out of range");
        // After a fault the id becomes 0, so the narrowing cast below always fits and maxId takes
        // nothing from a bad number.
        _previous = _in.Failed() ? 0 : id;
        maxId = std::max(maxId, _previous);
        return static_cast<std::int32_t>(_previous);
    }
    // Highest id over all lists; Start leaves it alone, because ReadRecord rebuilds nextId from
    // it.
    std::int64_t maxId = 0;

private:
    ByteReader& _in;
    std::int64_t _previous = 0;
};

// Relies on the checks Write makes before calling: level, counts, coordinates and soundness are
// not tested again here. With `exact` false the residuals are left out, but their count of 0 is
// still written, so the layout stays the same.
std::vector<std::uint8_t> Record(const SharedCar& car, bool exact) {
    const EditableBlueprint& d = car.design;
    const std::int32_t lattice = CoarsestLattice(Points(d));
    ByteWriter out;
    out.Unsigned(static_cast<std::uint64_t>(car.levelId));
    out.Unsigned(static_cast<std::uint64_t>(lattice));
    out.Unsigned(d.nodes.size());
    out.Unsigned(d.beams.size());
    out.Unsigned(d.wheels.size());
    out.Unsigned(d.engines.size());
    PointWriter points(out, lattice);
    IdWriter ids(out);
    std::int32_t maxId = 0;
    for (const EditableNode& node : d.nodes) {
        ids.Id(node.id);
        points.Point(node.position);
        maxId = std::max(maxId, node.id);
    }
    ids.Start();
    for (const EditableBeam& beam : d.beams) {
        ids.Id(beam.id);
        // Ends by their place in the node list: the design is sound, so each names one node.
        for (const std::int32_t end : {beam.nodeA, beam.nodeB}) {
            // The search has no end test and leans on the design being sound. A place in the list
            // takes fewer bytes than a large id; it also means the nodes have to be stored before
            // the beams, so that the reader can turn a place back into an id.
            std::size_t index = 0;
            while (d.nodes[index].id != end)
                ++index;
            out.Unsigned(index);
        }
        maxId = std::max(maxId, beam.id);
    }
    ids.Start();
    for (const EditableWheel& wheel : d.wheels) {
        ids.Id(wheel.id, IsSmall(wheel.size) ? 0 : 1, 1);
        points.Point(wheel.position);
        maxId = std::max(maxId, wheel.id);
    }
    ids.Start();
    for (const EditableEngine& engine : d.engines) {
        ids.Id(engine.id);
        points.Point(engine.position);
        maxId = std::max(maxId, engine.id);
    }
    // nextId lies above every id, so this is never negative. With a highest id of 12, a nextId of
    // 13 is stored as 0 and one of 20 as 7.
    out.Unsigned(static_cast<std::uint64_t>(d.nextId - maxId - 1));
    // The few coordinates off the lattice (a wheel dropped on a slanted beam, a crossing) are carried as
    // the count of floats between the lattice point and the exact value, so that the car comes back
    // bit for bit and runs exactly as it ran for its builder.
    std::vector<std::pair<std::size_t, std::int64_t>> residuals;
    if (exact) {
        std::size_t index = 0;
        for (const Vec2 p : Points(d)) {
            for (const float c : {p.x, p.y}) {
                // Measured from the float the reader will have rebuilt for this coordinate, so
                // adding the difference gives back the same bits. Coordinates without a residual
                // still advance the index.
                if (const std::int64_t r = OrderedKey(c) - OrderedKey(Coordinate(Steps(c))); r != 0)
                    residuals.emplace_back(index, r);
                ++index;
            }
        }
    }
    out.Unsigned(residuals.size());
    std::size_t previous = 0;
    for (const auto& [index, residual] : residuals) {
        // Residuals at coordinates 3 and 8 are stored with steps 3 and 5. Only the first step can
        // be 0, a rule ReadRecord enforces.
        out.Unsigned(index - previous);
        out.Signed(residual);
        previous = index;
    }
    // The record itself does not say whether a ghost follows; only the frame's FlagGhost does.
    // Write therefore derives that flag from the same emptiness test.
    if (!car.ghost.empty()) {
        out.Unsigned(car.ghost.size());
        out.Bytes(car.ghost);
    }
    return out.Take();
}

ShareCodeReadResult Fail(ShareCodeFault fault, std::string error) {
    ShareCodeReadResult result;
    result.fault = fault;
    result.error = std::move(error);
    return result;
}

std::string_view Trim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// Returns nothing on success and otherwise the reason. On a fault the car may be partly filled,
// and Read then drops it.
std::optional<std::string> ReadRecord(std::span<const std::uint8_t> bytes, bool hasGhost,
                                      std::int32_t levelCount, SharedCar& car) {
    ByteReader in(bytes);
    const std::uint64_t level = in.Unsigned(ShareCode::MaxLevelId);
    const std::uint64_t lattice = in.Unsigned(MaxLattice);
    // The counts are read without a limit so that the cap check can name the actual number in its
    // message. No list grows before that check has passed.
    const std::uint64_t nodes = in.Unsigned(~std::uint64_t{0});
    const std::uint64_t beams = in.Unsigned(~std::uint64_t{0});
    const std::uint64_t wheels = in.Unsigned(~std::uint64_t{0});
    const std::uint64_t engines = in.Unsigned(~std::uint64_t{0});
    if (in.Failed())
        return "the car's header is not readable: " + in.Error();
    if (level < 1 || level > static_cast<std::uint64_t>(levelCount))
        return "the car is for level " + std::to_string(level) + ", which this game does not have";
    if (lattice < 1)
        return "the car's lattice is 0";
    struct Cap {
        std::uint64_t count;
        std::size_t max;
        const char* what;
    };
    for (const Cap cap :
         {Cap{nodes, ShareCode::MaxNodes, "nodes"}, Cap{beams, ShareCode::MaxBeams, "beams"},
          Cap{wheels, ShareCode::MaxWheels, "wheels"}, Cap{engines, ShareCode::MaxEngines, "engines"}}) {
        if (cap.count > cap.max) {
            return "the code holds " + std::to_string(cap.count) + " " + cap.what + "; a car has at most " +
                   std::to_string(cap.max);
        }
    }

    EditableBlueprint& d = car.design;
    car.levelId = static_cast<std::int32_t>(level);
    d.id = ShareCode::DesignName(car.levelId);
    PointReader points(in, static_cast<std::int32_t>(lattice));
    IdReader ids(in);
    for (std::uint64_t i = 0; i < nodes && !in.Failed(); ++i) {
        EditableNode node;
        node.id = ids.Id();
        node.position = points.Point();
        d.nodes.push_back(node);
    }
    ids.Start();
    for (std::uint64_t i = 0; i < beams && !in.Failed(); ++i) {
        EditableBeam beam;
        beam.id = ids.Id();
        const std::uint64_t a = in.Unsigned(~std::uint64_t{0});
        const std::uint64_t b = in.Unsigned(~std::uint64_t{0});
        if (in.Failed())
            break;
        // A failed read ends the loop before this, and beams are read only if all nodes were, so a
        // place below `nodes` is a valid index into d.nodes.
        if (a >= nodes || b >= nodes)
            return "beam " + std::to_string(beam.id) + " names a node the code does not hold";
        if (a == b)
            return "beam " + std::to_string(beam.id) + " joins a node to itself";
        beam.nodeA = d.nodes[a].id;
        beam.nodeB = d.nodes[b].id;
        d.beams.push_back(beam);
    }
    ids.Start();
    for (std::uint64_t i = 0; i < wheels && !in.Failed(); ++i) {
        EditableWheel wheel;
        std::uint64_t large = 0;
        wheel.id = ids.Id(&large, 1);
        wheel.size = large ? WheelSize::Large : WheelSize::Small;
        wheel.position = points.Point();
        d.wheels.push_back(wheel);
    }
    ids.Start();
    for (std::uint64_t i = 0; i < engines && !in.Failed(); ++i) {
        EditableEngine engine;
        engine.id = ids.Id();
        engine.position = points.Point();
        d.engines.push_back(engine);
    }
    // Added up in 64 bits and checked before it is narrowed, so a large gap is reported and does
    // not wrap.
    const std::int64_t nextId =
        ids.maxId + 1 + static_cast<std::int64_t>(in.Unsigned(BlueprintJson::MaxNextId));
    if (!in.Failed() && nextId > BlueprintJson::MaxNextId)
        return "nextId " + std::to_string(nextId) + " is out of range";
    d.nextId = static_cast<std::int32_t>(nextId);
    const std::size_t coordinates = 2 * (d.nodes.size() + d.wheels.size() + d.engines.size());
    const std::uint64_t residuals = in.Unsigned(coordinates);
    std::size_t index = 0;
    for (std::uint64_t i = 0; i < residuals && !in.Failed(); ++i) {
        const auto step = static_cast<std::size_t>(in.Unsigned(coordinates));
        index += step;
        // Two ordered keys are less than 2^32 apart, so this admits the distance between any two
        // floats; the half-step check below does the real limiting.
        const std::int64_t residual = in.Signed(std::int64_t{1} << 32);
        if (in.Failed())
            break;
        // Each coordinate once, in order: a second residual would move it again.
        if (i > 0 && step == 0)
            return "an exact coordinate is given twice";
        if (index >= coordinates)
            return "an exact coordinate names a point the code does not hold";
        // With two nodes and one wheel, index 5 is point 2 and odd: the y of the first wheel.
        const std::size_t point = index / 2;
        Vec2* p = point < d.nodes.size() ? &d.nodes[point].position
                  : point < d.nodes.size() + d.wheels.size()
                      ? &d.wheels[point - d.nodes.size()].position
                      : &d.engines[point - d.nodes.size() - d.wheels.size()].position;
        float& c = index % 2 == 0 ? p->x : p->y;
        // c still holds its lattice value here, because the indexes strictly rise and no
        // coordinate is reached twice.
        const float exact = FromOrderedKey(OrderedKey(c) + residual);
        // Within half a lattice step (and a float's rounding) of its lattice point, or it is not that point's
        // exact value.
        if (!std::isfinite(exact) ||
            std::fabs(static_cast<double>(exact) - c) > 0.501 / ShareCode::StepsPerMetre)
            return "an exact coordinate lies off its lattice point";
        c = exact;
    }
    if (hasGhost) {
        // The size is compared with the bytes left before the resize, so a false size cannot claim
        // memory, and a short ghost gets its own message.
        const std::uint64_t size = in.Unsigned(ShareCode::MaxGhostBytes);
        if (!in.Failed() && size > in.Remaining())
            return "the ghost is cut short";
        car.ghost.resize(static_cast<std::size_t>(size));
        for (std::uint8_t& byte : car.ghost)
            byte = in.Byte();
    }
    // Faults that ended one of the loops above surface here. This comes before the end check,
    // which would otherwise blame left-over bytes for an earlier fault.
    if (in.Failed())
        return "the car is not readable: " + in.Error();
    if (!in.AtEnd())
        return "the record has " + std::to_string(in.Remaining()) + " bytes after its end";
    // Ids unique across the lists and below nextId: the rules every stored design keeps.
    if (std::optional<std::string> fault = BlueprintJson::FindFault(d))
        return "the car is not sound: " + *fault;
    return std::nullopt;
}

// The bytes are version, flags, record size, packed size if deflated, data and checksum. Read
// takes them in this order.
std::string Frame(const std::vector<std::uint8_t>& record, bool rounded, bool ghost) {
    const std::vector<std::uint8_t> packed = host::Compress::Deflate(record);
    // Deflating adds a second size field, so it has to save at least two bytes: a record of 100 is
    // sent packed at 98 but plain at 99. An empty result also means plain.
    const bool deflate = !packed.empty() && packed.size() + 1 < record.size();
    ByteWriter frame;
    frame.Unsigned(static_cast<std::uint64_t>(ShareCode::Version));
    frame.Byte(static_cast<std::uint8_t>((deflate ? FlagDeflated : 0) | (rounded ? FlagRounded : 0) |
                                         (ghost ? FlagGhost : 0)));
    frame.Unsigned(record.size());
    if (deflate) {
        frame.Unsigned(packed.size());
        frame.Bytes(packed);
    } else {
        frame.Bytes(record);
    }
    // The version leads the checksummed bytes but is spelt out in the prefix, not in the characters.
    std::vector<std::uint8_t> bytes = frame.Take();
    // The checksum is taken while the version byte is still in front, then stored low byte first.
    // Read puts that byte back before it compares.
    const std::uint32_t crc = host::Compress::Crc32(bytes);
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(crc >> shift));
    bytes.erase(bytes.begin()); // the version varint is one byte for the versions below 128
    return std::string(ShareCode::Magic) + std::to_string(ShareCode::Version) + "." +
           UrlSafeText::Encode(bytes);
}

} // namespace

std::string ShareCode::DesignName(std::int32_t levelId) {
    return "level-" + std::to_string(levelId) + "-player";
}

// Gives the design as a rounded code brings it back, apart from residuals. Coordinates must be
// finite and within range, as Steps needs. A size that IsSmall does not accept becomes Large,
// matching the single bit the record keeps.
EditableBlueprint ShareCode::Quantise(const EditableBlueprint& design, std::int32_t levelId) {
    EditableBlueprint q = design;
    q.id = DesignName(levelId);
    const auto snap = [](Vec2& p) { p = {Coordinate(Steps(p.x)), Coordinate(Steps(p.y))}; };
    for (EditableNode& node : q.nodes)
        snap(node.position);
    for (EditableWheel& wheel : q.wheels) {
        snap(wheel.position);
        wheel.size = IsSmall(wheel.size) ? WheelSize::Small : WheelSize::Large;
    }
    for (EditableEngine& engine : q.engines)
        snap(engine.position);
    return q;
}

// On a fault the code stays empty and the error says why. The order matters: coordinates are
// checked before anything converts them to steps, and soundness before Record searches for beam
// ends.
ShareCodeWriteResult ShareCode::Write(const SharedCar& car) {
    ShareCodeWriteResult result;
    const EditableBlueprint& d = car.design;
    if (car.levelId < 1 || car.levelId > MaxLevelId) {
        result.error = "level " + std::to_string(car.levelId) + " cannot travel in a code";
        return result;
    }
    if (d.nodes.size() > MaxNodes || d.beams.size() > MaxBeams || d.wheels.size() > MaxWheels ||
        d.engines.size() > MaxEngines) {
        result.error = "a shared car has at most " + std::to_string(MaxNodes) + " nodes, " +
                       std::to_string(MaxBeams) + " beams, " + std::to_string(MaxWheels) + " wheels and " +
                       std::to_string(MaxEngines) + " engines";
        return result;
    }
    for (const Vec2 p : Points(d)) {
        if (!Shareable(p.x) || !Shareable(p.y)) {
            result.error =
                "a point lies beyond " + std::to_string(MaxCoordinateMetres) + " m or is not a number";
            return result;
        }
    }
    if (std::optional<std::string> fault = BlueprintJson::FindFault(d)) {
        result.error = "the design is not sound: " + *fault;
        return result;
    }
    if (car.ghost.size() > MaxGhostBytes) {
        result.error = "the ghost is larger than " + std::to_string(MaxGhostBytes) + " bytes";
        return result;
    }

    // Exact when that fits the length a car's code keeps to; a ghost rides on top of that.
    SharedCar bare{car.levelId, car.design, {}};
    // Measured without the ghost, so adding one does not change whether the car itself travels
    // exactly.
    const bool exact = Frame(Record(bare, true), false, false).size() <= ExactCodeChars;
    result.code = Frame(Record(car, exact), !exact, !car.ghost.empty());
    return result;
}

// The checks run from cheap and general to specific, so that the fault names the outermost thing
// wrong: not a code at all, another version, a strange character, cut short, damaged, and only
// then its content.
ShareCodeReadResult ShareCode::Read(std::string_view text, std::int32_t levelCount) {
    const std::string_view code = Trim(text);
    if (code.size() > MaxCodeChars)
        return Fail(ShareCodeFault::NotAShareCode,
                    "longer than " + std::to_string(MaxCodeChars) + " characters, not a share code");
    if (!code.starts_with(Magic))
        return Fail(ShareCodeFault::NotAShareCode, "not a share code (it does not start with \"VT1.\")");
    std::size_t pos = Magic.size();
    std::int64_t version = 0;
    // At most six digits are taken, so the number cannot overflow. A seventh stands where the dot
    // is expected and the text is refused as no share code.
    while (pos < code.size() && code[pos] >= '0' && code[pos] <= '9' && pos < Magic.size() + 6)
        version = version * 10 + (code[pos++] - '0');
    if (pos == Magic.size() || pos >= code.size() || code[pos] != '.')
        return Fail(ShareCodeFault::NotAShareCode, "not a share code (it does not start with \"VT1.\")");
    if (version != Version) {
        return Fail(ShareCodeFault::UnknownVersion, "share code version " + std::to_string(version) +
                                                        " is not one this game reads (it reads " +
                                                        std::to_string(Version) + ")");
    }
    const std::string_view body = code.substr(pos + 1);

    std::vector<std::uint8_t> bytes;
    bytes.reserve(body.size() * 3 / 4 + 1);
    // Frame leaves the version byte out of the characters; it goes back in front because the
    // checksum covers it.
    bytes.push_back(static_cast<std::uint8_t>(Version));
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const int value = UrlSafeText::Value(body[i]);
        if (value < 0) {
            // Counted from 1 within the trimmed code. With the dot at index 3, the first body
            // character is number 5.
            return Fail(ShareCodeFault::BadCharacter,
                        "character " + std::to_string(pos + 2 + i) + " is not part of a share code");
        }
        // Four characters make three bytes. Used bits are not cleared: they move up, and the cast
        // to a byte cuts them off.
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(buffer >> bits));
        }
    }
    // Left-over bits are the padding of the last character, always zero when written; a code cut short
    // is named as such first, below.
    const bool badPadding = bits >= 6 || (buffer & ((1u << bits) - 1)) != 0;

    const std::span<const std::uint8_t> all(bytes);
    ByteReader frame(all.subspan(1));
    const std::uint8_t flags = frame.Byte();
    const std::uint64_t recordSize = frame.Unsigned(~std::uint64_t{0});
    const bool deflated = (flags & FlagDeflated) != 0;
    const std::uint64_t dataSize = deflated ? frame.Unsigned(~std::uint64_t{0}) : recordSize;
    if (frame.Failed())
        return Fail(ShareCodeFault::CutShort, "the share code is cut short");
    if (recordSize > MaxRecordBytes) {
        return Fail(ShareCodeFault::Unpack, "the share code would unpack to " + std::to_string(recordSize) +
                                                " bytes, more than the " + std::to_string(MaxRecordBytes) +
                                                " a car and its ghost may take");
    }
    // Comparing by subtraction, after the first test has ruled out a negative result, avoids
    // adding to a size that may be close to the 64-bit limit.
    if (dataSize > frame.Remaining() || frame.Remaining() - dataSize < CrcBytes)
        return Fail(ShareCodeFault::CutShort, "the share code is cut short");
    if (frame.Remaining() - dataSize > CrcBytes)
        return Fail(ShareCodeFault::Damaged, "the share code is damaged (characters follow its end)");
    if (badPadding)
        return Fail(ShareCodeFault::Damaged, "the share code is damaged (its last character is wrong)");
    const std::size_t checked = bytes.size() - CrcBytes;
    std::uint32_t stored = 0;
    for (std::size_t i = 0; i < CrcBytes; ++i)
        stored |= std::uint32_t{bytes[checked + i]} << (8 * i);
    if (host::Compress::Crc32(all.first(checked)) != stored)
        return Fail(ShareCodeFault::Damaged, "the share code is damaged (its checksum does not match)");
    // Checked: these bits are covered by the checksum, so only a newer writer sets them.
    if ((flags & ~(FlagDeflated | FlagGhost | FlagRounded)) != 0)
        return Fail(ShareCodeFault::BadContent, "the share code uses features this game does not know");

    // The data ends where the checksum begins, so its start is counted back from there.
    const std::span<const std::uint8_t> data =
        all.subspan(checked - static_cast<std::size_t>(dataSize), static_cast<std::size_t>(dataSize));
    std::vector<std::uint8_t> unpacked;
    std::span<const std::uint8_t> record = data;
    if (deflated) {
        host::InflateResult inflated = host::Compress::Inflate(data, static_cast<std::size_t>(recordSize));
        if (!inflated)
            return Fail(ShareCodeFault::Unpack, "the share code does not unpack: " + inflated.error);
        if (inflated.bytes.size() != recordSize)
            return Fail(ShareCodeFault::Unpack, "the share code unpacks to another length than it says");
        // The record is only a view, so the bytes move to a variable that outlives this block and
        // the call to ReadRecord.
        unpacked = std::move(inflated.bytes);
        record = unpacked;
    }
    ShareCodeReadResult result;
    SharedCar car;
    if (std::optional<std::string> fault = ReadRecord(record, (flags & FlagGhost) != 0, levelCount, car))
        return Fail(ShareCodeFault::BadContent, "the share code holds no sound car: " + *fault);
    car.rounded = (flags & FlagRounded) != 0;
    // The car is handed over only once the whole record has been read and found sound.
    result.car = std::move(car);
    return result;
}

} // namespace game
