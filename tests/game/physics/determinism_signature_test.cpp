// The signature's arithmetic: millimetre quantisation with ties to even, and the FNV-1a word fold.
#include "game/physics/determinism_signature.hpp"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace game {
namespace {

// The product with 1000 is taken in single precision before rounding, so several inputs land
// exactly on a tie: 0.0005 gives 0.5 and goes to 0, 0.0015 gives 1.5 and goes to 2, -0.0025 gives
// -2.5 and goes to -2. Rounding halves away from zero would fail on the first and third.
TEST(DeterminismSignature, QuantizeRoundsMillimetresHalfToEven) {
    struct Case {
        float value;
        std::int32_t expected;
    };
    const Case cases[] = {
        {0.0005f, 0}, {0.0015f, 2}, {-0.0025f, -2}, {1.2345f, 1234}, // single-precision product 1234.5
        {0.0f, 0},    {-0.0f, 0},   {2.0f, 2000},   {-7.0004f, -7000}, {0.0025f, 2}, {12.3456f, 12346},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeterminismSignature::Quantize(c.value), c.expected) << "value " << c.value;
}

// Three million metres is 3e9 millimetres, past the 32-bit maximum of 2147483647, so the result
// stops at the limit on its own side. NaN has no side and becomes 0.
TEST(DeterminismSignature, QuantizeSaturatesOutOfRangeAndNonFinite) {
    constexpr auto Max = std::numeric_limits<std::int32_t>::max();
    constexpr auto Min = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(DeterminismSignature::Quantize(3.0e6f), Max);
    EXPECT_EQ(DeterminismSignature::Quantize(-3.0e6f), Min);
    EXPECT_EQ(DeterminismSignature::Quantize(std::numeric_limits<float>::infinity()), Max);
    EXPECT_EQ(DeterminismSignature::Quantize(-std::numeric_limits<float>::infinity()), Min);
    EXPECT_EQ(DeterminismSignature::Quantize(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(DeterminismSignature, FoldIsOneFnv1aStepOverTheWholeWord) {
    EXPECT_EQ(DeterminismSignature::Fold(DeterminismSignature::OffsetBasis, 0), 84696351u); // 050C5D1F
    // A negative value contributes its two's-complement bits.
    EXPECT_EQ(DeterminismSignature::Fold(0u, -1), 0xFFFFFFFFu * 16777619u);
    // The xor gives 0x1D3B5977, which is multiplied once modulo 2^32; folding the word byte by
    // byte would multiply four times and give another hash.
    EXPECT_EQ(DeterminismSignature::Fold(0x12345678u, 0x0F0F0F0F),
              static_cast<std::uint32_t>((0x12345678u ^ 0x0F0F0F0Fu) * 16777619u));
}

TEST(DeterminismSignature, FreshComponentStartsAtTheOffsetBasisAndSamplesNothingUnbound) {
    DeterminismSignature signature;
    EXPECT_EQ(signature.Hash(), 2166136261u);
    EXPECT_EQ(signature.FixedFrames(), 0);
    // With nothing bound the call must leave both the hash and the step count alone, so early
    // calls cannot shift a signature.
    signature.SampleStep();
    EXPECT_EQ(signature.Hash(), 2166136261u);
    EXPECT_EQ(signature.FixedFrames(), 0);
}

} // namespace
} // namespace game
