// Thousands of damaged share codes, damaged both as text (most then fail their checksum) and inside the
// record behind a good checksum (so the content checks are what stands): none crashes the reader, and
// each either gives a sound car that writes and reads back as itself, or is refused with one reason.
#include "fixtures/blueprint_fixtures.hpp"
#include "fixtures/reference_designs.hpp"
#include "fixtures/share_code_fixtures.hpp"
#include "game/domain/blueprint_json.hpp"
#include "game/domain/share_code.hpp"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace game {
namespace {

// Every Read in this file is given this level count, so a mutation that moves a car's level
// outside the range must end in a refusal.
constexpr std::int32_t Levels = 10;

// All draws come from one generator, so a seed fixes the whole run of mutations. Adding, removing
// or reordering a draw shifts every later mutation, and the loaded and refused counts with them.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : _random(seed) {}

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_random); }

    // Applies one to three random edits to its own copy of the text. The loop stops as soon as a
    // cut or an erase leaves nothing, because Int(0, size - 1) would otherwise be asked for a
    // range whose upper end is -1.
    std::string MutateText(std::string text) {
        static constexpr std::string_view Characters = "AZaz09-_.*= \n";
        const int rounds = Int(1, 3);
        for (int i = 0; i < rounds && !text.empty(); ++i) {
            const auto at = static_cast<std::size_t>(Int(0, static_cast<int>(text.size()) - 1));
            switch (Int(0, 3)) {
            case 0:
                text.resize(at);
                break;
            case 1:
                // The drawn character can equal the one already there, so a mutated text may come
                // out unchanged and still load.
                text[at] =
                    Characters[static_cast<std::size_t>(Int(0, static_cast<int>(Characters.size()) - 1))];
                break;
            case 2:
                // erase stops at the end of the text, so a count that reaches past it needs no
                // check.
                text.erase(at, static_cast<std::size_t>(Int(1, 6)));
                break;
            default:
                // The copied piece starts at or before the insertion point, which keeps substr
                // within the text. With at = 10 and a start of 8, characters 8 to 11 are repeated
                // in front of character 10.
                text.insert(at, text.substr(static_cast<std::size_t>(Int(0, static_cast<int>(at))), 4));
                break;
            }
        }
        return text;
    }

    // The same scheme as for text, but on the bytes behind the checksum. The caller frames the
    // result again, so the damage gets past the checksum and reaches the content checks.
    std::vector<std::uint8_t> MutateRecord(std::vector<std::uint8_t> record) {
        static constexpr std::uint8_t Bytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0x02, 0x28, 0x3C};
        const int rounds = Int(1, 3);
        for (int i = 0; i < rounds && !record.empty(); ++i) {
            const auto at = static_cast<std::size_t>(Int(0, static_cast<int>(record.size()) - 1));
            switch (Int(0, 4)) {
            case 0:
                record.resize(at);
                break;
            case 1:
                // The bounds 0 to 7 match the eight entries of Bytes; a change to the table's
                // length must be carried into both draws.
                record[at] = Bytes[Int(0, 7)];
                break;
            case 2:
                // Flipping one bit changes the byte whatever it held, unlike the replacement
                // above, which may write the same value.
                record[at] = static_cast<std::uint8_t>(record[at] ^ (1u << Int(0, 7)));
                break;
            case 3:
                record.insert(record.begin() + static_cast<std::ptrdiff_t>(at), Bytes[Int(0, 7)]);
                break;
            default:
                record.erase(record.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            }
        }
        return record;
    }

private:
    std::mt19937 _random;
};

// Counts the outcome in the caller's tally and checks it. The ASSERT macros need a void function
// and leave only this one, so callers must test HasFatalFailure themselves to stop.
void ExpectSoundOrRefused(const std::string& code, int& loaded, int& refused) {
    const ShareCodeReadResult read = ShareCode::Read(code, Levels);
    if (!read) {
        ++refused;
        ASSERT_FALSE(read.error.empty()) << code;
        ASSERT_NE(read.fault, ShareCodeFault::None) << code;
        return;
    }
    ++loaded;
    // The design is judged before it is written again, so an unsound car is reported as the
    // reader's doing and not as a failure of Write.
    ASSERT_EQ(BlueprintJson::FindFault(read.car->design), std::nullopt) << code;
    const ShareCodeWriteResult again = ShareCode::Write(*read.car);
    ASSERT_TRUE(again) << code << ": " << again.error;
    const ShareCodeReadResult back = ShareCode::Read(*again.code, Levels);
    ASSERT_TRUE(back) << code;
    // A rounded car stays on its lattice, so either way it comes back as it was read.
    ASSERT_EQ(back.car->design, read.car->design) << code;
    ASSERT_EQ(back.car->ghost, read.car->ghost) << code;
}

TEST(ShareCodeFuzzTest, DamagedCodesLoadSoundCarsOrAreRefused) {
    std::vector<std::string> bases;
    for (const fixtures::ReferenceDesign& reference : fixtures::ReferenceDesigns())
        bases.push_back(*ShareCode::Write({reference.level, reference.design, {}}).code);
    bases.push_back(*ShareCode::Write({1, fixtures::MaximalDesign(), {}}).code);
    bases.push_back(*ShareCode::Write({4, fixtures::LimitDesign(3), {}}).code);
    // The one base with ghost bytes; without it no mutation would start from a code that carries a
    // ghost.
    bases.push_back(
        *ShareCode::Write({2, fixtures::StandardDesign(), std::vector<std::uint8_t>(64, 7)}).code);

    Mutator mutator(2606);
    int textLoaded = 0, textRefused = 0, recordLoaded = 0, recordRefused = 0;
    for (int i = 0; i < 3000; ++i) {
        // The remainder walks through the bases in turn, so each gets an almost equal share of the
        // 3000 rounds.
        const std::string& base = bases[static_cast<std::size_t>(i) % bases.size()];
        ExpectSoundOrRefused(mutator.MutateText(base), textLoaded, textRefused);
        if (::testing::Test::HasFatalFailure())
            return;
        bool ghost = false;
        // The record is taken from the undamaged base, not from the text mutated above, and its
        // ghost flag is kept for framing it again.
        const std::vector<std::uint8_t> record = fixtures::UnframeRecord(base, &ghost);
        ASSERT_FALSE(record.empty());
        ExpectSoundOrRefused(
            fixtures::FrameRecord(mutator.MutateRecord(record), mutator.Int(0, 1) == 1, ghost), recordLoaded,
            recordRefused);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    // Both outcomes must occur behind a good checksum, or the record mutations test nothing.
    EXPECT_GT(recordLoaded, 100);
    EXPECT_GT(recordRefused, 500);
    // Out of 3000 damaged texts, at least 2501 must be refused; the margin leaves room for edits
    // that change nothing that counts.
    EXPECT_GT(textRefused, 2500);
    std::printf("text: %d loaded, %d refused; record: %d loaded, %d refused\n", textLoaded, textRefused,
                recordLoaded, recordRefused);
}

} // namespace
} // namespace game
