#include "io/result_writer.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "io/digit_pairs.h"
#include "io/real_field.h"
#include "io/text_file.h"
#include "model/hour_tables.h"

namespace varno {

namespace {

// Lines are gathered in a buffer of this size and written in one block
// whenever the next line might not fit.
constexpr std::size_t kBufferSize = std::size_t{1} << 20;

// A field and the three blanks after it.
constexpr int kFieldStride = kRealFieldWidth + 3;
// The longest line: a ten-digit hour, six fields, CR LF.
constexpr std::size_t kLongestLine = 10 + ClassCount * kFieldStride + 2;

// Writes the hour number right-aligned in 3 columns, in full when wider;
// returns the position after it.
char* PutHour(char* out, std::uint32_t hour) {
  char digits[10];
  char* const end = digits + sizeof digits;
  char* first = end;
  while (hour >= 100) {
    first -= 2;
    PutDigitPair(first, hour % 100);
    hour /= 100;
  }
  if (hour >= 10) {
    first -= 2;
    PutDigitPair(first, hour);
  } else {
    *--first = static_cast<char>('0' + hour);
  }
  const auto length = static_cast<std::size_t>(end - first);
  for (std::size_t k = length; k < 3; ++k) *out++ = ' ';
  std::memcpy(out, first, length);
  return out + length;
}

// The last field written for one class. The mould index of a class often
// stays the same for many hours (a dry spell, a cold season), so a value with
// the same bits as the one before is copied rather than formatted again.
struct LastField {
  std::uint32_t bits;
  char text[kFieldStride];
};

}  // namespace

void WriteResults() {
  const auto buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
  LastField last[ClassCount];
  for (LastField& field : last) {
    field.bits = std::bit_cast<std::uint32_t>(0.0f);
    FormatRealField(0.0f, field.text);
    std::memset(field.text + kRealFieldWidth, ' ', 3);
  }

  OutputFile file;
  file.Create(kResultFileName);
  try {
    char* const start = buffer.get();
    char* const limit = start + (kBufferSize - kLongestLine);
    char* out = start;
    const std::int32_t hours = HourCount;
    for (std::int32_t hour = 1; hour <= hours; ++hour) {
      if (out > limit) {
        file.Write(start, static_cast<std::size_t>(out - start));
        out = start;
      }
      out = PutHour(out, static_cast<std::uint32_t>(hour));
      const float* row = MouldIndex.RowData(hour);
      for (int c = 0; c < ClassCount; ++c) {
        const auto bits = std::bit_cast<std::uint32_t>(row[c]);
        if (bits != last[c].bits) {
          last[c].bits = bits;
          FormatRealField(row[c], last[c].text);
        }
        std::memcpy(out, last[c].text, kFieldStride);
        out += kFieldStride;
      }
      out[0] = '\r';
      out[1] = '\n';
      out += 2;
    }
    if (out != start) file.Write(start, static_cast<std::size_t>(out - start));
  } catch (...) {
    // A failed write leaves the file open, and barred to other writers,
    // until the process ends; what reached it stays.
    file.Abandon();
    throw;
  }
  file.Close();
}

}  // namespace varno
