// Thousands of damaged design texts: none crashes the reader, and each either loads a sound design or
// is refused with a reason. Whatever a standard JSON parser refuses is refused here too.
#include "fixtures/blueprint_fixtures.hpp"
#include "game/domain/blueprint_json.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace game {
namespace {

using FloatJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;

class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : _random(seed) {}

    std::string Mutate(std::string text) {
        const int rounds = Int(1, 3);
        for (int i = 0; i < rounds && !text.empty(); ++i) {
            switch (Int(0, 6)) {
            case 0:
                text.resize(Pos(text));
                break;
            case 1:
                ReplaceValue(text, Pick(Replacements));
                break;
            case 2: {
                const int depth = Int(1, 120);
                ReplaceValue(text, std::string(depth, '[') + std::string(depth, ']'));
                break;
            }
            case 3:
                text[Pos(text) % text.size()] = Pick(Bytes);
                break;
            case 4: {
                const std::size_t at = Pos(text);
                text.erase(at, static_cast<std::size_t>(Int(1, 12)));
                break;
            }
            case 5: {
                const std::size_t at = Pos(text);
                text.insert(at, text.substr(Pos(text), static_cast<std::size_t>(Int(1, 40))));
                break;
            }
            default:
                ReplaceValue(text, std::to_string(Int(-2, 130)));
                break; // ids: repeats, gaps, missing nodes
            }
        }
        return text;
    }

private:
    static constexpr const char* Replacements[] = {
        "\"1\"",      "[]",           "{}", "true",  "null", "1e39", "-1e39", "1e400", "99999999999999999999",
        "2147483648", "-2147483649",  "-0", "1e-50", "0.5",  "NaN",  "-",     "01",    "\"\\ud800\"",
        "{\"id\":1}", "[{\"id\":1}]",
    };
    static constexpr char Bytes[] = {'{', '}', '[', ']', ':', ',', '"',    '\\',
                                     '0', '9', '-', '.', 'e', ' ', '\x01', '\xFF'};

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_random); }
    std::size_t Pos(const std::string& text) {
        return static_cast<std::size_t>(Int(0, static_cast<int>(text.size())));
    }
    template <class T, std::size_t N> T Pick(const T (&items)[N]) {
        return items[static_cast<std::size_t>(Int(0, N - 1))];
    }

    // Replaces the value after a random ':' (a number, string, array or object start) with `value`.
    void ReplaceValue(std::string& text, const std::string& value) {
        std::size_t colon = text.find(':', Pos(text));
        if (colon == std::string::npos)
            colon = text.find(':');
        if (colon == std::string::npos)
            return;
        std::size_t end = colon + 1;
        if (end < text.size() && (text[end] == '{' || text[end] == '['))
            end += 1; // replacing just the opening bracket unbalances the text, which is a case too
        else
            while (end < text.size() && text[end] != ',' && text[end] != '}' && text[end] != ']')
                ++end;
        text.replace(colon + 1, end - colon - 1, value);
    }

    std::mt19937 _random;
};

TEST(BlueprintJsonFuzzTest, DamagedTextLoadsSoundOrIsRefused) {
    const std::vector<std::string> bases{
        BlueprintJson::Write(EditableBlueprint{}),
        BlueprintJson::Write(fixtures::StandardDesign()),
        BlueprintJson::Write(fixtures::MaximalDesign()),
    };
    Mutator mutator(7051);
    int loaded = 0;
    int refused = 0;
    for (int i = 0; i < 4000; ++i) {
        // The small bases most of the time: the standard parser used as a cross-check is slow on big texts.
        const std::string& base = bases[static_cast<std::size_t>(i % 8 == 0 ? 2 : i % 2)];
        const std::string text = mutator.Mutate(base);
        const BlueprintReadResult read = BlueprintJson::Read(text);
        if (read) {
            ++loaded;
            ASSERT_EQ(BlueprintJson::FindFault(*read.blueprint), std::nullopt) << text;
            const BlueprintReadResult again = BlueprintJson::Read(BlueprintJson::Write(*read.blueprint));
            ASSERT_TRUE(again) << text;
            ASSERT_EQ(*again.blueprint, *read.blueprint) << text;
            ASSERT_FALSE(FloatJson::parse(text, nullptr, false).is_discarded())
                << "loaded text a standard parser refuses: " << text;
        } else {
            ++refused;
            ASSERT_FALSE(read.error.empty()) << text;
        }
    }
    // Both outcomes must really occur, or the mutations test nothing. Fewer load since an unknown
    // schemaVersion, a repeated key or a far coordinate is refused too.
    EXPECT_GT(loaded, 150);
    EXPECT_GT(refused, 200);
}

} // namespace
} // namespace game
