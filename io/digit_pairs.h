// Two decimal digits at a time: the text of 00 to 99, for turning integers
// into digits without the C library's locale-dependent formatting.
#ifndef VARNO_IO_DIGIT_PAIRS_H_
#define VARNO_IO_DIGIT_PAIRS_H_

#include <cstdint>
#include <cstring>

namespace varno {

inline constexpr char kDigitPairs[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536"
    "37383940414243444546474849505152535455565758596061626364656667686970717273"
    "7475767778798081828384858687888990919293949596979899";

// Writes the two digits of n (0..99) to out[0..1].
inline void PutDigitPair(char* out, std::uint32_t n) { std::memcpy(out, kDigitPairs + 2 * n, 2); }

// The number of decimal digits of n (1 for 0).
inline int DecimalLength(std::uint64_t n) {
  int length = 1;
  for (; n >= 100; n /= 100) length += 2;
  return n >= 10 ? length + 1 : length;
}

// Writes the decimal digits of n, no sign, no padding, at out[0 ..
// DecimalLength(n)) and returns the position after them.
inline char* PutDecimal(char* out, std::uint64_t n) {
  char* const end = out + DecimalLength(n);
  char* p = end;
  for (; n >= 100; n /= 100) {
    p -= 2;
    PutDigitPair(p, static_cast<std::uint32_t>(n % 100));
  }
  if (n >= 10) {
    PutDigitPair(p - 2, static_cast<std::uint32_t>(n));
  } else {
    p[-1] = static_cast<char>('0' + n);
  }
  return end;
}

}  // namespace varno

#endif  // VARNO_IO_DIGIT_PAIRS_H_
