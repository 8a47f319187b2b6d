/*
 * Takes the decimal point of the current C locale and keeps only the bytes of its first multibyte
 * character, falling back to the full stop when the locale gives none or the character does not
 * fit.
 */
#include "io/decimal_separator.h"

#include <clocale>
#include <cstring>
#include <cwchar>

namespace varno {

DecimalSeparator DecimalSeparatorFromLocale() {
  DecimalSeparator separator;
  const lconv* conv = std::localeconv();
  if (conv == nullptr || conv->decimal_point == nullptr || conv->decimal_point[0] == '\0') {
    return separator;
  }
  const char* point = conv->decimal_point;
  const std::size_t available = std::strlen(point);
  std::mbstate_t state{};
  // With a null destination, mbrtowc gives the byte length of the first character.
  std::size_t length = std::mbrtowc(nullptr, point, available, &state);
  // An undecodable symbol still gives its first byte as the separator.
  if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2) ||
      length == 0) {
    length = 1;
  }
  // A character of 8 or more bytes keeps the full stop.
  if (length >= sizeof separator.bytes) return separator;
  std::memcpy(separator.bytes, point, length);
  separator.size = static_cast<int>(length);
  return separator;
}

}  // namespace varno
