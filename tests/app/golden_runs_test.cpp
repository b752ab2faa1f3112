// The shared runs give the signatures in tests/golden_signatures.txt, the file the browser build's test
// checks its own runs against: the two builds must agree bit for bit. The trigonometry they rest on is
// checked against the C library's to its last float bits or so.
#include "app/golden_runs.hpp"
#include "host/math/deterministic_trig.hpp"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace app {
namespace {

TEST(GoldenRuns, SignaturesMatchTheSharedFile) {
    std::ifstream file(VANTOREL_TEST_DATA "/golden_signatures.txt");
    std::stringstream expected;
    expected << file.rdbuf();
    ASSERT_TRUE(file) << "cannot read golden_signatures.txt";
    EXPECT_EQ(FormatGoldenRuns(RunGoldenRuns()), expected.str());
}

TEST(DeterministicTrig, AgreesWithTheCLibraryAndKeepsItsSpecialValues) {
    // Within two units of the last place of a double: far below what a float result can show.
    for (double x = -40.0; x <= 40.0; x += 0.0137) {
        EXPECT_NEAR(host::DeterministicSin(x), static_cast<double>(std::sin(static_cast<long double>(x))),
                    1e-15)
            << x;
        EXPECT_NEAR(host::DeterministicCos(x), static_cast<double>(std::cos(static_cast<long double>(x))),
                    1e-15)
            << x;
        const double y = 0.73 * x - 3.1;
        EXPECT_NEAR(host::DeterministicAtan2(y, x),
                    static_cast<double>(std::atan2(static_cast<long double>(y), static_cast<long double>(x))),
                    1e-15)
            << y << " " << x;
    }
    const double pi = 3.14159265358979311600;
    EXPECT_EQ(host::DeterministicAtan2(0.0, -1.0), pi);
    EXPECT_EQ(host::DeterministicAtan2(-0.0, -1.0), -pi);
    EXPECT_EQ(host::DeterministicAtan2(1.0, 0.0), pi / 2);
    EXPECT_EQ(host::DeterministicAtan2(0.0, 0.0), 0.0);
    EXPECT_EQ(host::DeterministicAtan2(-1.0, -1.0), -3 * pi / 4);
    EXPECT_EQ(host::DeterministicSin(0.0), 0.0);
    EXPECT_EQ(host::DeterministicCos(0.0), 1.0);
    EXPECT_TRUE(std::isnan(host::DeterministicSin(INFINITY)));
    EXPECT_TRUE(std::isnan(host::DeterministicAtan2(NAN, 1.0)));
}

} // namespace
} // namespace app
