// The game's trigonometry: a two-part reduction by pi/2 and Taylor polynomials on [-pi/4, pi/4], an
// arc tangent by two reductions and its series. These also stand in for the C library's sin, cos, atan2
// and their float forms in the whole program (the physics library's rotations included): a program's
// own definition of a C library function is the one every caller gets, in a static and a dynamic link.
#include "host/math/deterministic_trig.hpp"

namespace host {

namespace {

constexpr double TwoOverPi = 6.36619772367581382433e-01;
// pi/2 in two parts: the first has 33 significant bits, so k · PiOver2High is exact for |k| < 2^20.
constexpr double PiOver2High = 1.57079632673412561417e+00;
constexpr double PiOver2Low = 6.07710050650619224932e-11;
constexpr double Pi = 3.14159265358979311600e+00;
constexpr double PiOver2 = 1.57079632679489655800e+00;
constexpr double PiOver4 = 7.85398163397448278999e-01;
constexpr double TanPiOver8 = 4.14213562373095145475e-01;

bool IsNan(double x) {
    return x != x;
}

bool IsInfinite(double x) {
    return x - x != x - x && !IsNan(x);
}

double Floor(double x) {
    // Exact for every |x| < 2^52, which covers every argument the reduction can use.
    const auto truncated = static_cast<double>(static_cast<long long>(x));
    return truncated > x ? truncated - 1.0 : truncated;
}

double SinPolynomial(double r) {
    const double z = r * r;
    return r + r * z *
                   (-1.0 / 6.0 +
                    z * (1.0 / 120.0 + z * (-1.0 / 5040.0 + z * (1.0 / 362880.0 +
                                                                 z * (-1.0 / 39916800.0 +
                                                                      z * (1.0 / 6227020800.0 +
                                                                           z * (-1.0 / 1307674368000.0)))))));
}

double CosPolynomial(double r) {
    const double z = r * r;
    return 1.0 + z * (-1.0 / 2.0 +
                      z * (1.0 / 24.0 +
                           z * (-1.0 / 720.0 +
                                z * (1.0 / 40320.0 +
                                     z * (-1.0 / 3628800.0 +
                                          z * (1.0 / 479001600.0 + z * (-1.0 / 87178291200.0 +
                                                                        z * (1.0 / 20922789888000.0))))))));
}

/// r in [-pi/4, pi/4] and the quadrant (0..3) with x = r + quadrant · pi/2 (mod 2 pi).
double Reduce(double x, int& quadrant) {
    const double k = Floor(x * TwoOverPi + 0.5);
    const double r = (x - k * PiOver2High) - k * PiOver2Low;
    const auto whole = static_cast<long long>(k);
    quadrant = static_cast<int>(((whole % 4) + 4) % 4);
    return r;
}

/// atan(t) for 0 <= t <= 1.
double AtanUnit(double t) {
    double offset = 0.0;
    if (t > TanPiOver8) { // atan(t) = pi/4 + atan((t - 1) / (t + 1))
        offset = PiOver4;
        t = (t - 1.0) / (t + 1.0);
    }
    // atan(u) = 2 atan(u / (1 + sqrt(1 + u^2))) brings |u| under 0.2, where 12 terms suffice.
    const double u = t / (1.0 + __builtin_sqrt(1.0 + t * t));
    const double z = u * u;
    double series = 1.0 / 25.0;
    for (int n = 11; n >= 0; --n)
        series = 1.0 / static_cast<double>(2 * n + 1) - z * series;
    return offset + 2.0 * u * series;
}

} // namespace

double DeterministicSin(double x) {
    if (IsNan(x) || IsInfinite(x))
        return x - x;
    int quadrant = 0;
    const double r = Reduce(x, quadrant);
    switch (quadrant) {
    case 0:
        return SinPolynomial(r);
    case 1:
        return CosPolynomial(r);
    case 2:
        return -SinPolynomial(r);
    default:
        return -CosPolynomial(r);
    }
}

double DeterministicCos(double x) {
    if (IsNan(x) || IsInfinite(x))
        return x - x;
    int quadrant = 0;
    const double r = Reduce(x, quadrant);
    switch (quadrant) {
    case 0:
        return CosPolynomial(r);
    case 1:
        return -SinPolynomial(r);
    case 2:
        return -CosPolynomial(r);
    default:
        return SinPolynomial(r);
    }
}

double DeterministicAtan2(double y, double x) {
    if (IsNan(x) || IsNan(y))
        return x + y;
    const bool negativeY = y < 0.0 || (y == 0.0 && 1.0 / y < 0.0);
    const bool negativeX = x < 0.0 || (x == 0.0 && 1.0 / x < 0.0);
    const double ay = negativeY ? -y : y;
    const double ax = negativeX ? -x : x;
    double angle = 0.0;
    if (IsInfinite(ay) && IsInfinite(ax))
        angle = PiOver4;
    else if (IsInfinite(ay) || ax == 0.0)
        angle = ay == 0.0 ? 0.0 : PiOver2;
    else if (IsInfinite(ax) || ay == 0.0)
        angle = 0.0;
    else if (ay > ax)
        angle = PiOver2 - AtanUnit(ax / ay);
    else
        angle = AtanUnit(ay / ax);
    if (negativeX)
        angle = Pi - angle;
    return negativeY ? -angle : angle;
}

} // namespace host

// The C library's names, for every caller in the program.
extern "C" {
double sin(double x) {
    return host::DeterministicSin(x);
}
double cos(double x) {
    return host::DeterministicCos(x);
}
double atan2(double y, double x) {
    return host::DeterministicAtan2(y, x);
}
float sinf(float x) {
    return static_cast<float>(host::DeterministicSin(static_cast<double>(x)));
}
float cosf(float x) {
    return static_cast<float>(host::DeterministicCos(static_cast<double>(x)));
}
// Compilers merge a sine and a cosine of one angle into one of these (the physics library's rotations).
void sincos(double x, double* s, double* c) {
    *s = host::DeterministicSin(x);
    *c = host::DeterministicCos(x);
}
void sincosf(float x, float* s, float* c) {
    *s = static_cast<float>(host::DeterministicSin(static_cast<double>(x)));
    *c = static_cast<float>(host::DeterministicCos(static_cast<double>(x)));
}
float atan2f(float y, float x) {
    return static_cast<float>(host::DeterministicAtan2(static_cast<double>(y), static_cast<double>(x)));
}
}
