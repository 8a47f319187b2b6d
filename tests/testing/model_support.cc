#include "tests/testing/model_support.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <exception>

#include "base/errors.h"
#include "io/file_errors.h"

namespace varno::testing {

std::string Bits(float value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.9g (0x%08x)", static_cast<double>(value),
                std::bit_cast<std::uint32_t>(value));
  return text;
}

bool RowIsZero(const HourTable& table, int i) {
  for (int c = 1; c <= ClassCount; ++c) {
    if (std::bit_cast<std::uint32_t>(table[i][c]) != 0) return false;
  }
  return true;
}

namespace {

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
  return static_cast<float>(static_cast<long double>(n) / static_cast<long double>(d));
}

}  // namespace varno::testing
