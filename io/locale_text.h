// Turning text between the locale's character set (what the climate file
// holds) and UTF-8 (what the program's messages hold). Malformed input never
// fails: an undecodable byte becomes U+FFFD, an unencodable character '?'.
// The conversions follow the calling thread's character set: a computation
// sets its own (ScopedCharacterSet), so that no setlocale of another thread
// (a toolkit starting beside it) changes or races with them.
#ifndef VARNO_IO_LOCALE_TEXT_H_
#define VARNO_IO_LOCALE_TEXT_H_

#include <locale.h>

#include <string>
#include <string_view>

namespace varno {

std::string LocaleToUtf8(std::string_view bytes);
std::string Utf8ToLocale(std::string_view utf8);

// A character set held in a locale object of its own (its LC_CTYPE only).
class CharacterSet {
 public:
  // The one the environment names (LC_ALL, LC_CTYPE, LANG), as
  // setlocale(LC_ALL, "") would make it; "C" when that cannot be had.
  static CharacterSet FromEnvironment();
  // One named by a locale ("C.UTF-8", "de_DE.ISO-8859-1"); "C" when there
  // is no such locale.
  static CharacterSet Named(const char* locale_name);

  CharacterSet(CharacterSet&& other) noexcept : locale_(other.locale_) {
    other.locale_ = static_cast<locale_t>(nullptr);
  }
  CharacterSet& operator=(CharacterSet&&) = delete;
  CharacterSet(const CharacterSet&) = delete;
  ~CharacterSet();

  locale_t Handle() const { return locale_; }

 private:
  explicit CharacterSet(locale_t locale) : locale_(locale) {}
  locale_t locale_;
};

// The one the environment names, made on the first call (from any thread)
// and kept for the process: every computation that is given none shares it.
const CharacterSet& EnvironmentCharacterSet();

// Makes `set` the calling thread's character set for the conversions above
// until destroyed, then gives back the thread's own.
class ScopedCharacterSet {
 public:
  explicit ScopedCharacterSet(const CharacterSet& set);
  ~ScopedCharacterSet();
  ScopedCharacterSet(const ScopedCharacterSet&) = delete;
  ScopedCharacterSet& operator=(const ScopedCharacterSet&) = delete;

 private:
  locale_t previous_;
};

}  // namespace varno

#endif  // VARNO_IO_LOCALE_TEXT_H_
