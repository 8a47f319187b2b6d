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

}  // namespace varno

#endif  // VARNO_IO_DIGIT_PAIRS_H_
