// Sine, cosine and arc tangent from additions, multiplications, divisions and square roots alone, so
// every build of the game (glibc on a desktop, musl in the browser, any CPU) gets the same bits; the C
// library's own functions differ between libraries and even between CPUs of one library.
#pragma once

namespace host {

double DeterministicSin(double x);
double DeterministicCos(double x);
double DeterministicAtan2(double y, double x);

} // namespace host
