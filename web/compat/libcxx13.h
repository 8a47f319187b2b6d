// What the core uses of C++20 and the libc++ of Debian's emscripten (13)
// lacks: std::bit_cast (the compiler's builtin, which is what it is made of
// where it exists), std::make_unique_for_overwrite and std::to_chars for a
// float (the shortest text that reads back the same). Included into every
// file of the web build by the build itself, so the core's code stays plain
// C++20; where the library has them, this adds nothing.
#ifndef VARNO_WEB_COMPAT_LIBCXX13_H_
#define VARNO_WEB_COMPAT_LIBCXX13_H_

#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

#if !defined(__cpp_lib_smart_ptr_for_overwrite)
template <class T>
requires(is_unbounded_array_v<T>) unique_ptr<T> make_unique_for_overwrite(size_t n) {
  return unique_ptr<T>(new remove_extent_t<T>[n]);
}
template <class T>
requires(!is_array_v<T>) unique_ptr<T> make_unique_for_overwrite() { return unique_ptr<T>(new T); }
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
// The shortest decimal digits that read back as `value`, the nearest to it
// among those, written plain or in scientific form, whichever is shorter
// (plain on a tie), as std::to_chars(first, last, float) does. The C library
// here (musl) rounds its conversions correctly both ways and has no locale
// but "C", so its printf and strtof are exact and always use a full stop.
// Infinities are "inf" and values that are not numbers "nan", signed.
inline to_chars_result to_chars(char* first, char* last, float value) {
  std::string out;
  if (std::signbit(value)) out += '-';
  std::string digits = "0";
  int exponent = 0;
  if (!std::isfinite(value)) {
    out += std::isinf(value) ? "inf" : "nan";
    if (last - first < static_cast<ptrdiff_t>(out.size())) return {last, errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), errc{}};
  }
  if (value != 0.0f) {
    const double exact = static_cast<double>(value);
    char text[48];
    for (int precision = 1; precision <= 9; ++precision) {
      std::snprintf(text, sizeof text, "%.*e", precision - 1, exact < 0 ? -exact : exact);
      std::string nearest;
      for (const char* c = text; *c != 'e'; ++c) {
        if (*c != '.') nearest += *c;
      }
      const int e = std::atoi(std::strchr(text, 'e') + 1);
      // The nearest digits first, then their neighbours, which may read
      // back where the nearest do not (next to a power of two).
      const auto reads_back = [&](const std::string& d) {
        std::snprintf(text, sizeof text, "%c.%se%d", d[0], d.c_str() + 1, e);
        return std::strtof(text, nullptr) == (exact < 0 ? -value : value);
      };
      std::string found;
      if (reads_back(nearest)) {
        found = nearest;
      } else {
        for (const int step : {1, -1}) {
          std::string d = nearest;
          int at = static_cast<int>(d.size()) - 1;
          while (at >= 0 && d[static_cast<size_t>(at)] == (step > 0 ? '9' : '0')) {
            d[static_cast<size_t>(at--)] = step > 0 ? '0' : '9';
          }
          if (at < 0 || (at == 0 && step < 0 && d[0] == '1')) continue;
          d[static_cast<size_t>(at)] = static_cast<char>(d[static_cast<size_t>(at)] + step);
          if (reads_back(d)) {
            found = d;
            break;
          }
        }
      }
      if (found.empty()) continue;
      while (found.size() > 1 && found.back() == '0') found.pop_back();
      digits = found;
      exponent = e;
      break;
    }
  }
  const int count = static_cast<int>(digits.size());
  std::string plain;
  if (exponent >= 0) {
    plain = count <= exponent + 1
                ? digits + std::string(static_cast<size_t>(exponent + 1 - count), '0')
                : digits.substr(0, static_cast<size_t>(exponent + 1)) + '.' +
                      digits.substr(static_cast<size_t>(exponent + 1));
  } else {
    plain = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  std::string scientific = digits.substr(0, 1);
  if (count > 1) scientific += '.' + digits.substr(1);
  char power[8];
  std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+',
                exponent < 0 ? -exponent : exponent);
  scientific += power;
  out += scientific.size() < plain.size() ? scientific : plain;
  if (last - first < static_cast<ptrdiff_t>(out.size())) return {last, errc::value_too_large};
  std::memcpy(first, out.data(), out.size());
  return {first + out.size(), errc{}};
}
#endif

}  // namespace std

#endif  // VARNO_WEB_COMPAT_LIBCXX13_H_
