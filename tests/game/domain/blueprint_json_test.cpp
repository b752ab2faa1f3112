// Stored design text: what loads, and what is refused whole with a reason.
#include "fixtures/blueprint_fixtures.hpp"
#include "game/domain/blueprint_json.hpp"

#include <gtest/gtest.h>
#include <string>

namespace game {
namespace {

// Sends each design through Write and then Read and expects an equal design back, so a field that
// only one of the two handles shows up as a difference. FindFault must agree by reporting nothing
// for the same design.
TEST(BlueprintJsonTest, StoredDesignsLoadAsWritten) {
    for (const EditableBlueprint& design :
         {EditableBlueprint{}, fixtures::StandardDesign(), fixtures::MaximalDesign()}) {
        const BlueprintReadResult read = BlueprintJson::Read(BlueprintJson::Write(design));
        // Stops the test here on a refusal, because the next line dereferences read.blueprint.
        ASSERT_TRUE(read) << read.error;
        EXPECT_EQ(*read.blueprint, design);
        EXPECT_EQ(BlueprintJson::FindFault(design), std::nullopt);
    }
}

TEST(BlueprintJsonTest, AbsentKeysKeepNewDesignValuesAndExtraKeysAreIgnored) {
    // The ids 1, 2 and 3 sit just below nextId 4, so the text is sound apart from what it leaves
    // out and the two keys the reader doesn't know, "comment" and "colour".
    const BlueprintReadResult read = BlueprintJson::Read(
        R"({"nextId":4,"comment":"hand written","nodes":[{"id":1,"position":{"x":1}},{"id":2}],)"
        R"("beams":[{"id":3,"nodeA":1,"nodeB":2,"colour":"red"}]})");
    ASSERT_TRUE(read) << read.error;
    const EditableBlueprint& design = *read.blueprint;
    EXPECT_EQ(design.id, "editable");
    EXPECT_EQ(design.schemaVersion, 1);
    EXPECT_EQ(design.nextId, 4);
    // Defaults apply inside a position too: {"x":1} keeps y at 0, and node 2, with no position at
    // all, lands on the origin.
    EXPECT_EQ(design.nodes[0].position, (Vec2{1.0f, 0.0f}));
    EXPECT_EQ(design.nodes[1].position, (Vec2{0.0f, 0.0f}));
    EXPECT_TRUE(design.wheels.empty());
    EXPECT_TRUE(BlueprintJson::Read("{}"));
}

TEST(BlueprintJsonTest, RefusesTextThatIsNotASoundDesign) {
    struct Case {
        std::string text;
        const char* why;
    };
    const std::string big(BlueprintJson::MaxNameBytes + 1, 'n');
    std::string manyNodes = R"({"nextId":2000,"nodes":[)";
    // Numbers the nodes 1 to 1025, all distinct and below nextId 2000, so the length of the list
    // is what gets this text refused.
    for (int i = 1; i <= 1025; ++i)
        manyNodes += (i > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + "}";
    manyNodes += "]}";
    // Numeric cases differ in where they fail: 1e39 is too large for a float, while 3e38 fits in
    // one and is refused by the coordinate bound instead.
    const Case cases[] = {
        {"not json", "syntax"},
        {R"({"nextId":2,"nodes":[{"id":1,"position":{"x":1e39,"y":0}}]})", "float overflow"},
        {R"({"nextId":"2"})", "wrong type"},
        {R"({"nodes":{}})", "object for a list"},
        {R"({"nextId":3,"nodes":[{"id":1}],"beams":[{"id":2,"nodeA":1,"nodeB":5}]})", "missing node"},
        {R"({"nextId":3,"nodes":[{"id":1},{"id":1}]})", "duplicate node id"},
        {R"({"nextId":3,"nodes":[{"id":1}],"engines":[{"id":1}]})", "id shared across lists"},
        {R"({"nextId":2,"nodes":[{"id":2}]})", "nextId not above every id"},
        {R"({"nextId":0})", "nextId below 1"},
        {R"({"nextId":2000000000})", "absurd nextId"},
        {R"({"nextId":5,"wheels":[{"id":0}]})", "id below 1"},
        {R"({"nextId":5,"wheels":[{"position":{"x":1,"y":1}}]})", "element without an id"},
        {R"({"id":")" + big + R"("})", "name too long"},
        {manyNodes, "list over the cap"},
        {"{\"x\":" + std::string(100, '[') + std::string(100, ']') + "}", "nesting over the cap"},
        {std::string(BlueprintJson::MaxTextBytes + 1, ' '), "text over the cap"},
        // Finite but huge: the mass would be inf and the centre of mass NaN.
        {R"({"nextId":2,"nodes":[{"id":1,"position":{"x":3e38,"y":0}}]})", "coordinate beyond the bound"},
        {R"({"nextId":2,"wheels":[{"id":1,"position":{"x":0,"y":-1000001}}]})", "wheel beyond the bound"},
        {R"({"nextId":2,"engines":[{"id":1,"position":{"x":1e7,"y":0}}]})", "engine beyond the bound"},
        {R"({"schemaVersion":2})", "a schema this game does not know"},
        {R"({"schemaVersion":0})", "schema version zero"},
        {R"({"nextId":3,"nodes":[{"id":1,"id":2}]})", "a key given twice"},
    };
    for (const Case& c : cases) {
        const BlueprintReadResult read = BlueprintJson::Read(c.text);
        EXPECT_FALSE(read) << c.why;
        // Only the presence of a reason is checked. The why text labels a failing case and is
        // never compared with the error.
        EXPECT_FALSE(read.error.empty()) << c.why;
    }
}

TEST(BlueprintJsonTest, FindFaultNamesWhatItsOwnReadWouldRefuse) {
    EditableBlueprint design;
    // Puts a node at exactly 1,000,000 on both axes with opposite signs, which shows that the
    // bound is inclusive in both directions.
    design.nodes = {{design.AllocateId(), {1.0e6f, -1.0e6f}}};
    EXPECT_FALSE(BlueprintJson::FindFault(design)) << "the bound itself is inside";
    struct Case {
        void (*spoil)(EditableBlueprint&);
        const char* expected;
    };
    // The byte FF never occurs in UTF-8, and C0 AF is an overlong form of "/", which the standard
    // forbids even though it has the shape of a two-byte sequence.
    const Case cases[] = {
        {[](EditableBlueprint& d) { d.nodes[0].position.x = 1.5e6f; }, "beyond"},
        {[](EditableBlueprint& d) { d.id = "car\xFF"; }, "not UTF-8"},
        {[](EditableBlueprint& d) { d.id = "\xC0\xAF"; }, "not UTF-8"},
        {[](EditableBlueprint& d) { d.schemaVersion = 3; }, "schemaVersion 3"},
    };
    for (const Case& c : cases) {
        // Spoils a fresh copy each time, so one case's damage can't hide or cause the next one's
        // fault.
        EditableBlueprint spoiled = design;
        c.spoil(spoiled);
        const std::optional<std::string> fault = BlueprintJson::FindFault(spoiled);
        ASSERT_TRUE(fault.has_value()) << c.expected;
        EXPECT_NE(fault->find(c.expected), std::string::npos) << *fault;
        // Write still produces text for a faulty design. The refusal comes from Read, and it has
        // to match what FindFault said.
        EXPECT_FALSE(BlueprintJson::Read(BlueprintJson::Write(spoiled))) << c.expected;
    }
    // Multi-byte characters are fine in a name as long as they are valid UTF-8.
    design.id = "工程分 car";
    EXPECT_TRUE(BlueprintJson::Read(BlueprintJson::Write(design)));
}

} // namespace
} // namespace game
