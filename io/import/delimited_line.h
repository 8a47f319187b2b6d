// Cutting the text of a table into lines and a line into fields. A line ends
// at LF or CR LF; in a text without any LF, at CR (old Macintosh files). A field may be quoted with
// '"' (a doubled one inside stands for one); quotes do not reach over a line end. Blanks around a
// field are not part of it.
#ifndef VARNO_IO_IMPORT_DELIMITED_LINE_H_
#define VARNO_IO_IMPORT_DELIMITED_LINE_H_

#include <string>
#include <string_view>
#include <vector>

namespace varno {

// What separates the fields; kSpaces is any run of blanks and tabs.
enum class Delimiter { kTab, kSemicolon, kComma, kSpaces };

// "tab", "semicolon", "comma", "spaces".
const char* DelimiterName(Delimiter delimiter);

// Lines one after the other, counted from 1.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text)
      : text_(text), end_(text.find('\n') == std::string_view::npos ? '\r' : '\n') {}
  // The next line without its end; false at the end of the text.
  bool Next(std::string_view& line);
  long long Number() const { return number_; }

 private:
  std::string_view text_;
  char end_;  // the byte that ends a line
  std::size_t at_ = 0;
  long long number_ = 0;
};

// Fills `fields` with the fields of `line` (views into it; a quoted field
// without its quotes, a doubled quote left doubled). A line of only blanks
// has no field.
void SplitFields(std::string_view line, Delimiter delimiter, std::vector<std::string_view>& fields);

// A field's text with its doubled quotes made single.
std::string FieldText(std::string_view field);

}  // namespace varno

#endif  // VARNO_IO_IMPORT_DELIMITED_LINE_H_
