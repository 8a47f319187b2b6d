/*
 * Converts text between the calling thread's multibyte character set and UTF-8. Decoding goes
 * through mbrtowc and encoding through wcrtomb, so both depend on the locale active for the
 * thread. CharacterSet owns an LC_CTYPE-only locale object, and ScopedCharacterSet installs it for
 * the current thread with uselocale and puts back the previous one when it is destroyed. The UTF-8
 * side is encoded and decoded by hand, turning bad sequences into U+FFFD.
 */
#include "io/locale_text.h"

#include <climits>
#include <cstdint>
#include <cwchar>
#include <locale.h>

namespace varno {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
  // Surrogates and values above U+10FFFF cannot be written as UTF-8 and become U+FFFD. For
  // example, U+00E9 is written as 0xC3 0xA9.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 character starting at s[i]; advances i. Malformed or
// overlong sequences give U+FFFD and consume one byte.
char32_t NextUtf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t length;
  char32_t c;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    length = 2;
    c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
    c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4;
    c = b0 & 0x07;
  } else {
    ++i;
    return kReplacement;
  }
  // On a truncated or broken sequence only the lead byte is consumed, so the bytes after it are
  // decoded again on their own.
  if (i + length > s.size()) {
    ++i;
    return kReplacement;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    c = (c << 6) | (b & 0x3F);
  }
  static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  // The minimum for each length rejects overlong forms. 0xC0 0x80 decodes to 0, which is below
  // 0x80, so it gives U+FFFD rather than a hidden NUL.
  if (c < kMinimum[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += length;
  return c;
}

}  // namespace

std::string LocaleToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::mbstate_t state{};
  std::size_t i = 0;
  while (i < bytes.size()) {
    wchar_t wc = 0;
    const std::size_t n = std::mbrtowc(&wc, bytes.data() + i, bytes.size() - i, &state);
    // Both an invalid byte (-1) and a sequence cut off at the end of the input (-2) give one
    // U+FFFD for one byte. The shift state is reset because it is undefined after -1.
    if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
      AppendUtf8(out, kReplacement);
      state = std::mbstate_t{};
      ++i;
    } else if (n == 0) {  // an embedded NUL
      out += '\0';
      ++i;
    } else {
      AppendUtf8(out, static_cast<char32_t>(wc));
      i += n;
    }
  }
  return out;
}

std::string Utf8ToLocale(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::mbstate_t state{};
  char buffer[MB_LEN_MAX];
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t c = NextUtf8(utf8, i);
    // A NUL is copied as one byte rather than passed to wcrtomb.
    if (c == 0) {
      out += '\0';
      continue;
    }
    const std::size_t n = std::wcrtomb(buffer, static_cast<wchar_t>(c), &state);
    if (n == static_cast<std::size_t>(-1)) {
      // An unencodable character becomes '?', and the state is reset so the next character starts
      // fresh.
      out += '?';
      state = std::mbstate_t{};
    } else {
      out.append(buffer, n);
    }
  }
  return out;
}

}  // namespace varno

namespace varno {

namespace {

locale_t NewCharacterSet(const char* name) {
  // Only LC_CTYPE is taken, so number and message formats are unaffected. If even "C" cannot be
  // made, the handle stays null.
  locale_t made = ::newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
  if (made == static_cast<locale_t>(nullptr)) {
    made = ::newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
  }
  return made;
}

}  // namespace

CharacterSet CharacterSet::FromEnvironment() { return CharacterSet(NewCharacterSet("")); }

CharacterSet CharacterSet::Named(const char* locale_name) {
  return CharacterSet(NewCharacterSet(locale_name));
}

const CharacterSet& EnvironmentCharacterSet() {
  // A function-local static is initialised once, even when several threads call this at the same
  // time.
  static const CharacterSet set = CharacterSet::FromEnvironment();
  return set;
}

CharacterSet::~CharacterSet() {
  // A moved-from set holds null, so only the owner frees the locale.
  if (locale_ != static_cast<locale_t>(nullptr)) ::freelocale(locale_);
}

ScopedCharacterSet::ScopedCharacterSet(const CharacterSet& set)
    : previous_(set.Handle() != static_cast<locale_t>(nullptr) ? ::uselocale(set.Handle())
                                                                : ::uselocale(static_cast<locale_t>(nullptr))) {}

ScopedCharacterSet::~ScopedCharacterSet() { ::uselocale(previous_); }

}  // namespace varno
