// The platform's JSON object serializer: exact compact output, exact floats, and hostile text refused
// with a reason.
#include "host/json/json_object_reader.hpp"
#include "host/json/json_object_writer.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace host {
namespace {

// The fixed underlying type makes any 32-bit number a valid Shade, so a value without a name can
// be written and read back.
enum class Shade : std::int32_t { Light = 0, Dark = 1 };

// One field list serves both directions. F is whatever handles the fields and S is the object,
// left as a template parameter so the same list can take a const object for writing and a mutable
// one for reading. The order of the calls is the order of the keys in the output.
struct Point {
    float x = 0.0f;
    float y = 0.0f;
    template <class F, class S> static void DeclareFields(F& f, S& s) {
        f.Field("x", s.x);
        f.Field("y", s.y);
    }
    // This equality treats 0 and -0 as the same, so tests that care about the sign or the exact
    // bits check them separately.
    bool operator==(const Point&) const = default;
};

// Several defaults are neither zero nor empty, so a test can tell a field the reader left alone
// from one it cleared. Between them the fields cover text, integer, float, bool, enum, nested
// object and both kinds of array.
struct Sample {
    std::string name = "none";
    std::int32_t count = 7;
    float scale = 1.5f;
    bool on = false;
    Shade shade = Shade::Light;
    Point at;
    std::vector<Point> path;
    std::vector<std::string> tags;
    template <class F, class S> static void DeclareFields(F& f, S& s) {
        f.Field("name", s.name);
        f.Field("count", s.count);
        f.Field("scale", s.scale);
        f.Field("on", s.on);
        f.Field("shade", s.shade);
        f.Field("at", s.at);
        f.Field("path", s.path);
        f.Field("tags", s.tags);
    }
    bool operator==(const Sample&) const = default;
};

using FloatJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;

TEST(JsonObjectWriterTest, WritesCompactTextInDeclarationOrder) {
    Sample sample;
    sample.name = "a\"b\\c\n\x01";
    sample.count = -3;
    sample.scale = 0.1f;
    sample.on = true;
    sample.shade = static_cast<Shade>(2);
    sample.at = {-1.35f, 0.0f};
    // The second point holds the two floats easiest to lose: negative zero, written as -0, and the
    // smallest positive float, written as 1e-45.
    sample.path = {{1.0f, 2.5f}, {-0.0f, 1e-45f}};
    sample.tags = {"x", "中文"};
    EXPECT_EQ(
        JsonObjectWriter::Write(sample),
        R"({"name":"a\"b\\c\n\u0001","count":-3,"scale":0.1,"on":true,"shade":2,"at":{"x":-1.35,"y":0},)"
        R"("path":[{"x":1,"y":2.5},{"x":-0,"y":1e-45}],"tags":["x","中文"]})");

    Sample back;
    // Read returns an empty string on success and a reason otherwise, so comparing with "" is the
    // success check throughout these tests.
    ASSERT_EQ(JsonObjectReader::Read(JsonObjectWriter::Write(sample), back), "");
    EXPECT_EQ(back, sample);
    EXPECT_TRUE(std::signbit(back.path[1].x));
}

TEST(JsonObjectWriterTest, NonFiniteFloatsBecomeNullWhichNoReaderTakesAsANumber) {
    Point p{NAN, INFINITY};
    EXPECT_EQ(JsonObjectWriter::Write(p), R"({"x":null,"y":null})");
    Point back;
    // The null must be refused for a float field; otherwise a NaN would quietly come back as
    // whatever value the field held before.
    EXPECT_NE(JsonObjectReader::Read(JsonObjectWriter::Write(p), back), "");
}

// Every finite float reads back bit for bit, both here and through strtof (as other JSON readers do).
TEST(JsonObjectWriterTest, FloatsReadBackToTheIdenticalValue) {
    // The fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937 random(20240611);
    for (int i = 0; i < 10000; ++i) {
        const auto bits = static_cast<std::uint32_t>(random());
        const float value = std::bit_cast<float>(bits);
        // Random bits cover the whole float range, tiny denormals included. About 1 in 256
        // patterns is an infinity or a NaN, which has no number form, and is passed over.
        if (!std::isfinite(value))
            continue;
        const Point p{value, value * 0.001f};
        const std::string text = JsonObjectWriter::Write(p);
        Point back;
        ASSERT_EQ(JsonObjectReader::Read(text, back), "") << text;
        // Comparing bits instead of values also catches a lost sign on zero.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back.x), bits) << text;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back.y), std::bit_cast<std::uint32_t>(p.y)) << text;
        // This parser stores its numbers as float, so the text is not first rounded to double.
        // Exceptions are turned off, so a bad text shows up as a discarded value.
        const FloatJson parsed = FloatJson::parse(text, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << text;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(parsed["x"].get<float>()), bits) << text;
    }
}

TEST(JsonObjectReaderTest, AbsentKeysKeepTheirValuesAndOtherKeysAreIgnored) {
    Sample sample;
    ASSERT_EQ(
        JsonObjectReader::Read(
            R"( { "count" : 12 , "extra": {"deep": [1, 2.5e3, "s", true, null, {}]}, "at": {"y": 4} } )",
            sample),
        "");
    EXPECT_EQ(sample.count, 12);
    EXPECT_EQ(sample.name, "none");
    EXPECT_EQ(sample.scale, 1.5f);
    // Only y was given for the nested object, so x keeps its default. Reading fills an object in
    // and does not reset it first.
    EXPECT_EQ(sample.at, (Point{0.0f, 4.0f}));
}

// Readers disagree on which of two equal keys wins, so a design must never depend on it: the text is
// refused, in declared, ignored and nested objects alike, escaped spellings included.
TEST(JsonObjectReaderTest, RefusesAKeyGivenTwiceInOneObject) {
    const char* cases[] = {
        R"({"count":1,"path":[{"x":1}],"count":2,"path":[]})",
        R"({"at":{"x":1,"y":2,"x":3}})",
        R"({"extra":{"a":1,"a":1}})",
        R"({"count":1,"c\u006funt":2})",
    };
    for (const char* text : cases) {
        Sample sample;
        const std::string error = JsonObjectReader::Read(text, sample);
        EXPECT_NE(error.find("given twice"), std::string::npos) << text << ": " << error;
    }
    // Equal keys in different objects, and many keys in one object, are fine.
    std::string wide = R"({"path":[{"x":1},{"x":2}],"at":{"x":1},"extra":{)";
    // The text is left with two objects open, so the two reads below can end it differently: one
    // just closes it, the other first repeats k7, which is already among k0 to k199.
    for (int i = 0; i < 200; ++i)
        wide += (i > 0 ? "," : "") + std::string("\"k") + std::to_string(i) + "\":" + std::to_string(i);
    Sample sample;
    EXPECT_EQ(JsonObjectReader::Read(wide + "}}", sample), "");
    EXPECT_NE(JsonObjectReader::Read(wide + R"(,"k7":0}})", sample), "") << "a repeat among many keys";
}

TEST(JsonObjectReaderTest, DecodesEscapesAndAcceptsEveryNumberForm) {
    Sample sample;
    ASSERT_EQ(
        JsonObjectReader::Read(R"({"name":"\u00e9\ud83d\ude00\/\t","scale":-12E-1,"count":-0})", sample), "");
    EXPECT_EQ(sample.name, "\xC3\xA9\xF0\x9F\x98\x80/\t");
    // -12E-1 is -12 × 0.1 = -1.2, which covers a capital E and a negative exponent without a
    // fraction.
    EXPECT_EQ(sample.scale, -1.2f);
    EXPECT_EQ(sample.count, 0);
    // Too small for a float reads as zero, as strtof does; an integer is a float field's value too.
    ASSERT_EQ(JsonObjectReader::Read(R"({"scale":-1e-60,"at":{"x":3}})", sample), "");
    EXPECT_EQ(sample.scale, 0.0f);
    // The comparison above holds for either zero, so the sign kept from -1e-60 needs its own
    // check.
    EXPECT_TRUE(std::signbit(sample.scale));
    EXPECT_EQ(sample.at.x, 3.0f);
}

// The why text is only printed when a case fails; the reader's own message is not compared with
// it.
struct RejectCase {
    const char* text;
    const char* why;
};

TEST(JsonObjectReaderTest, RefusesTextThatIsNotTheObject) {
    // The integer cases sit one past each end of the 32-bit range. The float cases exceed the
    // largest float, about 3.4e38. Cases with an unknown key show that skipped values must follow
    // the same grammar and range rules as declared ones.
    const RejectCase cases[] = {
        {"", "empty"},
        {"   ", "only space"},
        {"[]", "not an object"},
        {"{", "unterminated"},
        {R"({"count":1)", "unterminated after a value"},
        {R"({"count":1,})", "trailing comma"},
        {R"({"count" 1})", "missing colon"},
        {R"({count:1})", "unquoted key"},
        {R"({"count":1} x)", "text after the object"},
        {R"({"count":1}{})", "second object"},
        {"\xEF\xBB\xBF{}", "byte order mark"},
        {R"({"count":"1"})", "string for an integer"},
        {R"({"count":1.5})", "fraction for an integer"},
        {R"({"count":1e2})", "exponent for an integer"},
        {R"({"count":2147483648})", "integer beyond 32 bits"},
        {R"({"count":-2147483649})", "integer below 32 bits"},
        {R"({"count":null})", "null for an integer"},
        {R"({"scale":1e39})", "float overflow"},
        {R"({"scale":-3.5e38})", "negative float overflow"},
        {R"({"scale":1e99999999999999999999})", "huge exponent"},
        {R"({"unknown":1e39})", "overflow in an ignored key"},
        {R"({"scale":"1"})", "string for a float"},
        {R"({"scale":true})", "bool for a float"},
        {R"({"scale":01})", "leading zero"},
        {R"({"scale":.5})", "no integer part"},
        {R"({"scale":1.})", "no fraction digits"},
        {R"({"scale":+1})", "plus sign"},
        {R"({"scale":1e})", "no exponent digits"},
        {R"({"scale":-})", "lone minus"},
        {R"({"scale":NaN})", "NaN"},
        {R"({"scale":Infinity})", "Infinity"},
        {R"({"on":1})", "number for a bool"},
        {R"({"on":tru})", "cut literal"},
        {R"({"at":[1,2]})", "array for an object"},
        {R"({"path":{"x":1}})", "object for an array"},
        {R"({"path":[1]})", "number for an element object"},
        {R"({"path":[{"x":1},]})", "trailing comma in an array"},
        {R"({"tags":["a" "b"]})", "missing comma in an array"},
        {"{\"name\":\"a\nb\"}", "raw control character"},
        {R"({"name":"\x"})", "bad escape"},
        {R"({"name":"\u12"})", "short unicode escape"},
        {R"({"name":"\ud800"})", "lone high surrogate"},
        {R"({"name":"\udc00x"})", "lone low surrogate"},
        {"{\"name\":\"\xC3\"}", "cut UTF-8"},
        {"{\"name\":\"\xC0\xAF\"}", "overlong UTF-8"},
        {"{\"name\":\"\xED\xA0\x80\"}", "encoded surrogate"},
        {"{\"x\xFF\":1}", "invalid UTF-8 in an ignored key"},
        {R"({"unknown":[1,2)", "unterminated ignored array"},
        {R"({"unknown":nul})", "cut null"},
    };
    for (const RejectCase& c : cases) {
        // Each case gets a new object, so fields set before one refusal cannot affect the next.
        Sample sample;
        const std::string error = JsonObjectReader::Read(c.text, sample);
        EXPECT_FALSE(error.empty()) << c.why << ": " << c.text;
    }
    Sample sample;
    // The byte order mark is the one refusal here whose reason is checked by wording, since the
    // mark is invisible in an editor and a general message would not help.
    EXPECT_NE(JsonObjectReader::Read("\xEF\xBB\xBF{}", sample).find("byte order mark"), std::string::npos);
}

TEST(JsonObjectReaderTest, HoldsToItsCaps) {
    JsonReadLimits limits;
    limits.maxDepth = 4;
    limits.maxArrayLength = 3;
    limits.maxStringBytes = 5;
    limits.maxTextBytes = 200;
    Sample sample;
    // The outer object counts as a level: one object and three arrays reach the cap of 4, and the
    // fourth array in the next line goes past it.
    EXPECT_EQ(JsonObjectReader::Read(R"({"x":[[[]]]})", sample, limits), "");
    EXPECT_NE(JsonObjectReader::Read(R"({"x":[[[[]]]]})", sample, limits), "");
    EXPECT_EQ(JsonObjectReader::Read(R"({"path":[{},{},{}]})", sample, limits), "");
    EXPECT_NE(JsonObjectReader::Read(R"({"path":[{},{},{},{}]})", sample, limits), "");
    // The array cap holds for ignored keys as well, though nothing is stored for them.
    EXPECT_NE(JsonObjectReader::Read(R"({"x":[1,2,3,4]})", sample, limits), "");
    EXPECT_EQ(JsonObjectReader::Read(R"({"name":"abcde"})", sample, limits), "");
    EXPECT_NE(JsonObjectReader::Read(R"({"name":"abcdef"})", sample, limits), "");
    // Decoded, this is ab, a newline and cdef, 7 bytes against a cap of 5. It checks that the cap
    // also holds for a string with an escape in it.
    EXPECT_NE(JsonObjectReader::Read(R"({"name":"ab\ncdef"})", sample, limits), "");
    // With 300 letters the text passes both the 200-byte cap on the whole text and the cap on
    // strings.
    EXPECT_NE(JsonObjectReader::Read("{\"name\":\"" + std::string(300, 'a') + "\"}", sample, limits), "");

    // Deep nesting far past the cap is refused early, without recursing through it.
    const std::string deep = "{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // This call uses the default limits. A reader that went one call deeper for each of the 100000
    // brackets could run out of stack before it gave an answer.
    EXPECT_NE(JsonObjectReader::Read(deep, sample), "");
}

} // namespace
} // namespace host
