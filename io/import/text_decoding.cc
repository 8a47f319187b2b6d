/*
 * Turns a file's bytes into UTF-8 text and names the encoding it assumed. DecodeText looks for a
 * UTF-8 or UTF-16 byte order mark and converts UTF-16 with FromUtf16. It passes valid UTF-8 on
 * unchanged and otherwise reads each byte as a Latin-1 code point. AppendUtf8 does the encoding
 * for both conversions.
 */
#include "io/import/text_decoding.h"

#include <cstdint>
#include <cstring>

namespace varno {
namespace {

// Writes c as one to four bytes. Its callers pass only code points up to U+10FFFF. Example: U+00E9
// becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF). ASCII is skipped eight bytes at a time.
bool IsUtf8(const unsigned char* p, const unsigned char* end) {
  while (p < end) {
    // When none of eight bytes has its top bit set, all eight are ASCII and are skipped at once.
    // memcpy avoids an unaligned read.
    if (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if ((word & 0x8080808080808080ULL) == 0) {
        p += 8;
        continue;
      }
    }
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int follow;
    std::uint32_t min;
    std::uint32_t code;
    if ((c & 0xE0) == 0xC0) {
      follow = 1, min = 0x80, code = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
      follow = 2, min = 0x800, code = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
      follow = 3, min = 0x10000, code = c & 0x07u;
    } else {
      // A continuation byte, or any byte from 0xF8 up, cannot start a sequence.
      return false;
    }
    // The sequence needs follow + 1 bytes, so one cut off by the end of the text fails.
    if (end - p <= follow) return false;
    for (int i = 1; i <= follow; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      code = (code << 6) | (p[i] & 0x3Fu);
    }
    // min rejects overlong forms; for example, a two-byte form of U+002F decodes below 0x80.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    p += follow + 1;
  }
  return true;
}

std::string FromUtf16(const unsigned char* p, const unsigned char* end, bool big_endian) {
  std::string out;
  out.reserve(static_cast<std::size_t>(end - p) / 2 + 16);
  auto unit = [big_endian](const unsigned char* q) -> std::uint32_t {
    return big_endian ? (std::uint32_t{q[0]} << 8) | q[1] : (std::uint32_t{q[1]} << 8) | q[0];
  };
  while (end - p >= 2) {
    std::uint32_t c = unit(p);
    p += 2;
    // A high surrogate followed by a low one combines: D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = U+1F600. A high surrogate followed by anything else becomes U+FFFD, and the next
    // unit is then read on its own.
    if (c >= 0xD800 && c <= 0xDBFF && end - p >= 2) {
      const std::uint32_t low = unit(p);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        p += 2;
      } else {
        c = 0xFFFD;
      }
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A lone low surrogate, or a high one in the last unit, also becomes U+FFFD. An odd trailing
      // byte is dropped by the loop condition.
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace

DecodedText DecodeText(std::span<const char> bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  DecodedText decoded;
  // After a UTF-8 mark the rest must still validate. If it does not, it is read as Latin-1 and the
  // encoding name is replaced.
  if (bytes.size() >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
    p += 3;
    decoded.encoding = "UTF-8 with BOM";
  } else if (bytes.size() >= 2 &&
             ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF))) {
    const bool big_endian = p[0] == 0xFE;
    decoded.storage = FromUtf16(p + 2, end, big_endian);
    decoded.text = decoded.storage;
    decoded.encoding = big_endian ? "UTF-16BE" : "UTF-16LE";
    return decoded;
  }
  if (IsUtf8(p, end)) {
    decoded.text = {reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)};
    return decoded;
  }
  // Every byte is a valid Latin-1 code point, so this path cannot fail. Bytes from 0x80 up become
  // two UTF-8 bytes each.
  decoded.storage.reserve(static_cast<std::size_t>(end - p) + 64);
  for (; p < end; ++p) AppendUtf8(decoded.storage, *p);
  decoded.text = decoded.storage;
  decoded.encoding = "Latin-1";
  return decoded;
}

}  // namespace varno
