// The climate reader's rules read the plain way: the whole text at once,
// one line after the other, fields cut at tabs, every number with the
// general syntax. The oracle against which the streaming reader is checked
// (tests and the reader's fuzz target).
#ifndef VARNO_TESTS_TESTING_REFERENCE_CLIMATE_H_
#define VARNO_TESTS_TESTING_REFERENCE_CLIMATE_H_

#include <string>
#include <vector>

#include "io/decimal_separator.h"

namespace varno::testing {

// What the reader must leave behind.
struct ReferenceOutcome {
  std::vector<float> temperature;  // as the series: element 0 unused
  std::vector<float> humidity;
  int hour_count = 0;
  std::string message;  // empty when every record was read
  int hour = 0;         // the record the failure names
};

// Reads `bytes` as "Inputm.txt" would be read with `separator` as the decimal
// separator. REQUIRES: the model's floating-point environment.
ReferenceOutcome ReferenceRead(const std::string& bytes, const DecimalSeparator& separator);

}  // namespace varno::testing

#endif  // VARNO_TESTS_TESTING_REFERENCE_CLIMATE_H_
