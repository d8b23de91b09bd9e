#pragma once
#include <string>

namespace sg::query {

// A real number in general decimal form: at most 15 significant digits, no
// blanks, "-" for negatives, no fraction when whole (55.5, -75, 0, 0.25); an
// exponent (1e+15, 1e-05) only for magnitudes of 1e15 and more or below 1e-4.
// The decimal separator is always "."; the process locale is not consulted.
std::string PlainNumberText(double value);

} // namespace sg::query
