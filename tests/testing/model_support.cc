/*
 * Builds shared test helpers: a block of zeroed floats split into six hour tables, a float shown
 * as text with its bits, a bitwise zero test for a row, and a one-line report of what a call
 * throws.
 */
#include "tests/testing/model_support.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "base/errors.h"
#include "io/file_errors.h"

namespace varno::testing {

// One calloc holds all six tables back to back, with rows times ClassCount floats each, in the
// order listed; a failed allocation throws std::bad_alloc.
WholeTables::WholeTables(int rows)
    : cells_(static_cast<float*>(
          std::calloc(static_cast<std::size_t>(rows) * ClassCount * 6, sizeof(float)))) {
  if (cells_ == nullptr) throw std::bad_alloc();
  float* cells = cells_.get();
  for (HourTable* table :
       {&HumidityRatio, &CritHumidity, &DryHours, &WetHours, &DeclineFactor, &MouldIndex}) {
    table->Show(cells, 1, rows);
    cells += static_cast<std::size_t>(rows) * ClassCount;
  }
}

std::string Bits(float value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.9g (0x%08x)", static_cast<double>(value),
                std::bit_cast<std::uint32_t>(value));
  return text;
}

void WholeTables::Free::operator()(float* cells) const { std::free(cells); }

bool RowIsZero(const HourTable& table, int i) {
  for (int c = 1; c <= ClassCount; ++c) {
    // Comparing bits rather than values makes -0 count as nonzero.
    if (std::bit_cast<std::uint32_t>(table[i][c]) != 0) return false;
  }
  return true;
}

namespace {

// The first class that matches in this order names the failure, and any other Error is reported as
// plain Error.
const char* ClassOf(const Error& e) {
  if (dynamic_cast<const EOverflow*>(&e) != nullptr) return "EOverflow";
  if (dynamic_cast<const EInvalidOp*>(&e) != nullptr) return "EInvalidOp";
  if (dynamic_cast<const EZeroDivide*>(&e) != nullptr) return "EZeroDivide";
  if (dynamic_cast<const EConvertError*>(&e) != nullptr) return "EConvertError";
  if (dynamic_cast<const EInOutError*>(&e) != nullptr) return "EInOutError";
  if (dynamic_cast<const ECapacityError*>(&e) != nullptr) return "ECapacityError";
  return "Error";
}

}  // namespace

std::string FailureOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const Error& e) {
    return std::string(ClassOf(e)) + ": " + e.Message() + ", hour " + std::to_string(e.Hour());
  } catch (const std::exception& e) {
    return std::string("std::exception: ") + e.what();
  }
  return "no failure";
}

float QuotientInExtended(float n, float d) {
  // Both operands are widened to long double, so the quotient is rounded there and then rounded
  // once more to float.
  return static_cast<float>(static_cast<long double>(n) / static_cast<long double>(d));
}

}  // namespace varno::testing
