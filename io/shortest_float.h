// A single-precision value as the shortest decimal text that reads back as
// the same float, laid out exactly as std::to_chars(first, last, value)
// lays it out (fixed or scientific, whichever is shorter, fixed on a tie;
// "nan", "inf" and their signs), with a full stop whatever the locale.
#ifndef VARNO_IO_SHORTEST_FLOAT_H_
#define VARNO_IO_SHORTEST_FLOAT_H_

#include <cstddef>

namespace varno {

// The longest text PutShortest writes ("-1.17549435e-38", and fixed texts
// up to 2^24 such as "-0.0001" or "16777216" are shorter).
inline constexpr std::size_t kShortestFloatMax = 16;

// The room PutShortest may write in: beyond its text it may leave scratch
// bytes, up to out[kShortestFloatRoom).
inline constexpr std::size_t kShortestFloatRoom = 32;

// Writes the text of `value` at out[0 .. kShortestFloatMax) and returns the
// position after it; out[0 .. kShortestFloatRoom) must be writable. No
// allocation, no locale.
char* PutShortest(char* out, float value);

}  // namespace varno

#endif  // VARNO_IO_SHORTEST_FLOAT_H_
