// The decimal separator of the user's regional settings: the first
// character of the locale's decimal point, as the bytes that encode it.
#ifndef VARNO_IO_DECIMAL_SEPARATOR_H_
#define VARNO_IO_DECIMAL_SEPARATOR_H_

#include <string_view>

namespace varno {

struct DecimalSeparator {
  char bytes[8] = {'.'};
  int size = 1;

  std::string_view View() const { return {bytes, static_cast<size_t>(size)}; }
  static DecimalSeparator FullStop() { return {}; }
};

// Reads the separator of the current LC_NUMERIC locale (call after
// setlocale(LC_ALL, "")); the full stop when the locale gives none.
DecimalSeparator DecimalSeparatorFromLocale();

}  // namespace varno

#endif  // VARNO_IO_DECIMAL_SEPARATOR_H_
