// The text of a file to import, as UTF-8: UTF-8 with or without a byte-order
// mark, UTF-16 with one (little- or big-endian), and anything else as
// Latin-1. Never fails: an unpaired UTF-16 surrogate becomes U+FFFD.
#ifndef VARNO_IO_IMPORT_TEXT_DECODING_H_
#define VARNO_IO_IMPORT_TEXT_DECODING_H_

#include <span>
#include <string>
#include <string_view>

namespace varno {

struct DecodedText {
  std::string storage;    // the converted text, when the bytes needed converting
  std::string_view text;  // the UTF-8 text: into storage, or into the bytes given
  const char* encoding = "UTF-8";
};

// The bytes must outlive the result (a plain UTF-8 file is not copied).
DecodedText DecodeText(std::span<const char> bytes);

}  // namespace varno

#endif  // VARNO_IO_IMPORT_TEXT_DECODING_H_
