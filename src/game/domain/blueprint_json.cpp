// Design text through the platform's JSON object serializer, plus the checks that keep a damaged or
// hostile text from half-loading.
#include "game/domain/blueprint_json.hpp"

#include "host/json/json_object_reader.hpp"
#include "host/json/json_object_writer.hpp"
#include "host/text/utf8.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

namespace {

// Turns a design into JSON text and back, and checks the rules a design must keep. Read parses
// under the size and depth caps, then calls FindTextFault, which runs FindFault first and adds the
// wheel size rule; the design is handed over only when all of it passes. ReadFields stops after
// parsing, so what it fills may still break those rules. The checks return a message for the first
// broken rule they meet, and no state is kept between calls.
host::JsonReadLimits DesignLimits() {
    host::JsonReadLimits limits;
    limits.maxTextBytes = BlueprintJson::MaxTextBytes;
    limits.maxDepth = BlueprintJson::MaxDepth;
    limits.maxArrayLength = BlueprintJson::MaxElementsPerList;
    limits.maxStringBytes = BlueprintJson::MaxNameBytes;
    return limits;
}

// Also false for NaN: a coordinate must be a number inside the bound.
bool WithinBound(Vec2 v) {
    constexpr float Bound = BlueprintJson::MaxCoordinate;
    return std::fabs(v.x) <= Bound && std::fabs(v.y) <= Bound;
}

std::string OutOfBound(const char* element, std::int32_t id) {
    // The cast to long drops the decimals, so the bound prints as 1000000 rather than
    // 1000000.000000.
    return std::string(element) + " " + std::to_string(id) + " lies beyond " +
           std::to_string(static_cast<long>(BlueprintJson::MaxCoordinate)) + " m (or is not a number)";
}

} // namespace

std::string BlueprintJson::Write(const EditableBlueprint& blueprint) {
    return host::JsonObjectWriter::Write(blueprint);
}

bool BlueprintJson::ReadFields(std::string_view text, EditableBlueprint& blueprint, std::string& error) {
    // The reader's returned text is the failure signal: empty means success, and any earlier
    // message in `error` is replaced.
    error = host::JsonObjectReader::Read(text, blueprint, DesignLimits());
    return error.empty();
}

BlueprintReadResult BlueprintJson::Read(std::string_view text) {
    BlueprintReadResult result;
    // Parsing fills a local design that is moved into the result only at the end, so on each
    // failing path result.blueprint stays empty and the result tests false.
    EditableBlueprint blueprint;
    if (!ReadFields(text, blueprint, result.error))
        return result;
    if (std::optional<std::string> fault = FindTextFault(blueprint)) {
        result.error = std::move(*fault);
        return result;
    }
    result.blueprint = std::move(blueprint);
    return result;
}

std::optional<std::string> BlueprintJson::FindTextFault(const EditableBlueprint& blueprint) {
    // Running this first means the list caps already hold when the wheels are walked, and its
    // message wins when both kinds of rule are broken.
    if (std::optional<std::string> fault = FindFault(blueprint))
        return fault;
    // Only the two sizes exist; any other number in a text is damage or a hand edit, not a wheel.
    for (const EditableWheel& wheel : blueprint.wheels) {
        if (wheel.size != WheelSize::Small && wheel.size != WheelSize::Large) {
            return "wheel " + std::to_string(wheel.id) + " has size " +
                   std::to_string(static_cast<std::int32_t>(wheel.size)) + " (0 is small, 1 is large)";
        }
    }
    return std::nullopt;
}

std::optional<std::string> BlueprintJson::FindFault(const EditableBlueprint& blueprint) {
    if (blueprint.id.size() > MaxNameBytes)
        return "design name longer than " + std::to_string(MaxNameBytes) + " bytes";
    // Its text would be refused on the way back in, so such a design is never written either.
    if (!host::IsUtf8(blueprint.id))
        return "design name is not UTF-8 text";
    if (blueprint.schemaVersion != SchemaVersion) {
        return "schemaVersion " + std::to_string(blueprint.schemaVersion) +
               " is not one this game reads (it reads " + std::to_string(SchemaVersion) + ")";
    }
    // Checked before any list is walked, so the id list below holds at most 4 × 1024 = 4096
    // entries; a list of exactly 1024 passes.
    if (blueprint.nodes.size() > MaxElementsPerList || blueprint.beams.size() > MaxElementsPerList ||
        blueprint.wheels.size() > MaxElementsPerList || blueprint.engines.size() > MaxElementsPerList) {
        return "more than " + std::to_string(MaxElementsPerList) + " elements in a list";
    }
    // Ids must be at least 1 and below nextId, so nextId 5 leaves ids 1 to 4, and nextId 1 fits
    // only a design with no elements.
    if (blueprint.nextId < 1 || blueprint.nextId > MaxNextId)
        return "nextId " + std::to_string(blueprint.nextId) + " out of range";

    // One list for all four kinds, because they share one id space: a node and a wheel both
    // numbered 7 are refused.
    std::vector<std::int32_t> ids;
    ids.reserve(blueprint.nodes.size() + blueprint.beams.size() + blueprint.wheels.size() +
                blueprint.engines.size());
    for (const EditableNode& node : blueprint.nodes) {
        if (!WithinBound(node.position))
            return OutOfBound("node", node.id);
        ids.push_back(node.id);
    }
    for (const EditableBeam& beam : blueprint.beams)
        ids.push_back(beam.id);
    for (const EditableWheel& wheel : blueprint.wheels) {
        if (!WithinBound(wheel.position))
            return OutOfBound("wheel", wheel.id);
        ids.push_back(wheel.id);
    }
    for (const EditableEngine& engine : blueprint.engines) {
        if (!WithinBound(engine.position))
            return OutOfBound("engine", engine.id);
        ids.push_back(engine.id);
    }
    for (std::int32_t id : ids) {
        if (id < 1)
            return "element id " + std::to_string(id) + " below 1";
        if (id >= blueprint.nextId) {
            return "element id " + std::to_string(id) + " not below nextId " +
                   std::to_string(blueprint.nextId);
        }
    }
    // Sorting puts equal ids side by side, where adjacent_find sees them: 4, 2, 4 becomes 2, 4, 4
    // and reports 4. With several repeats the smallest is named.
    std::sort(ids.begin(), ids.end());
    if (auto repeated = std::adjacent_find(ids.begin(), ids.end()); repeated != ids.end())
        return "element id " + std::to_string(*repeated) + " used twice";

    // Nodes get their own list because `ids` mixes every kind, and a beam end that names a wheel's
    // id must still count as missing. It has to be sorted for the binary search.
    std::vector<std::int32_t> nodeIds;
    nodeIds.reserve(blueprint.nodes.size());
    for (const EditableNode& node : blueprint.nodes)
        nodeIds.push_back(node.id);
    std::sort(nodeIds.begin(), nodeIds.end());
    for (const EditableBeam& beam : blueprint.beams) {
        for (std::int32_t end : {beam.nodeA, beam.nodeB})
            if (!std::binary_search(nodeIds.begin(), nodeIds.end(), end))
                return "beam " + std::to_string(beam.id) + " names missing node " + std::to_string(end);
    }
    return std::nullopt;
}

} // namespace game
