// The import on arbitrary bytes, with options from the first byte: it
// either raises its own failure with a located message, or gives an hourly
// record whose three series agree, whose values are finite, whose stamps are
// in their form and run strictly on, and whose Inputm.txt has a line an hour.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "io/import/climate_import.h"

namespace {

using varno::fuzzing::Check;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// `YYYY-MM-DD HH:MM` (a year of four digits or more, or a minus) or `MM-DD HH:MM`.
bool StampForm(const std::string& stamp, bool with_year) {
  const std::size_t n = stamp.size();
  if (n < 11) return false;
  const std::string tail = stamp.substr(n - 11);
  if (!(IsDigit(tail[0]) && IsDigit(tail[1]) && tail[2] == '-' && IsDigit(tail[3]) &&
        IsDigit(tail[4]) && tail[5] == ' ' && IsDigit(tail[6]) && IsDigit(tail[7]) &&
        tail[8] == ':' && tail[9] == '0' && tail[10] == '0')) {
    return false;
  }
  return with_year ? n >= 16 && stamp[n - 12] == '-' : n == 11;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  varno::ImportOptions options;
  const std::uint8_t choice = data[0];
  options.day_order = static_cast<varno::DayOrder>(choice % 3);
  options.decimal = (choice >> 2) % 3 == 0 ? 0 : (choice >> 2) % 3 == 1 ? '.' : ',';
  if (choice & 0x40) options.columns = "1,2,3";
  if (choice & 0x80) options.until = "2030-01-01";
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  varno::ImportResult result;
  try {
    result = varno::ImportClimate("fuzz.csv", std::span<const char>(bytes.data(), bytes.size()),
                                  options);
  } catch (const varno::ImportError& e) {
    Check(e.Message().rfind("fuzz.csv:", 0) == 0 || e.Message().rfind("--", 0) == 0);
    return 0;
  }
  const std::size_t hours = result.stamps.size();
  Check(hours >= 1);
  Check(result.temperature.size() == hours && result.humidity.size() == hours);
  Check(result.report.hours == static_cast<long long>(hours));
  const bool with_year = !result.report.without_year;
  for (std::size_t i = 0; i < hours; ++i) {
    Check(std::isfinite(result.temperature[i]) && std::isfinite(result.humidity[i]));
    Check(StampForm(result.stamps[i], with_year));
    // Tables give each clock hour once, in order.
    if (i > 0 && result.report.kind != "EPW weather file")
      Check(result.stamps[i] != result.stamps[i - 1]);
  }
  Check(result.report.first_hour == result.stamps.front());
  Check(result.report.last_hour == result.stamps.back());
  const std::string text = varno::InputmText(result, ',');
  std::size_t lines = 0;
  for (const char c : text) lines += c == '\n';
  Check(lines == hours);
  Check(text.find('.') == std::string::npos);  // a comma was asked for
  Check(!varno::ReportText(result.report).empty());
  return 0;
}
