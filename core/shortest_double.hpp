#pragma once

#include <string>

namespace zorpa::core {

// The text JavaScript's String(x) gives for a finite double: the shortest decimal that reads back
// as x, plain for 1e-7 <= |x| < 1e21 and in exponent form ("1.5e-7", "1e+21") outside.
// "NaN", "Infinity" and "-Infinity" for the others. Both builds use this one routine, since
// libc++ has no floating-point to_chars.
std::string shortestText(double x);

} // namespace zorpa::core
