// The result-file field of a float computed from its exact decimal digits,
// by big-integer arithmetic: the oracle against which the extended-precision
// formatter is checked.
#ifndef VARNO_TESTS_TESTING_EXACT_DECIMAL_H_
#define VARNO_TESTS_TESTING_EXACT_DECIMAL_H_

#include <string>

namespace varno::testing {

// The 23-character field of a positive finite float from its exact digits:
// rounded to 18 significant digits (nearest, ties to even), then to 15 by
// the 16th digit alone.
std::string ExactField(float value);

// True when the two fields are one unit apart in the 15th digit (also across
// a change of exponent, 9.99...9E+n against 1.00...0E+(n+1)).
bool OneUnitApart(const std::string& a, const std::string& b);

}  // namespace varno::testing

#endif  // VARNO_TESTS_TESTING_EXACT_DECIMAL_H_
