// Turning text between the locale's character set (what the climate file
// holds) and UTF-8 (what the program's messages hold). Malformed input never
// fails: an undecodable byte becomes U+FFFD, an unencodable character '?'.
#ifndef VARNO_IO_LOCALE_TEXT_H_
#define VARNO_IO_LOCALE_TEXT_H_

#include <string>
#include <string_view>

namespace varno {

std::string LocaleToUtf8(std::string_view bytes);
std::string Utf8ToLocale(std::string_view utf8);

}  // namespace varno

#endif  // VARNO_IO_LOCALE_TEXT_H_
