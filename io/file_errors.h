// The failures of reading and writing the two files.
#ifndef VARNO_IO_FILE_ERRORS_H_
#define VARNO_IO_FILE_ERRORS_H_

#include <string>
#include <string_view>
#include <utility>

#include "base/errors.h"

namespace varno {

// The error codes that the program names. The operating system's, which the
// file layer maps errno values to (ErrorCodeFromErrno, io/text_file.h), and
// the runtime's own from 100 up. Any other code is an errno passed on as it
// is. The comments give each code's message (InOutMessage).
namespace in_out_code {
inline constexpr int kFileNotFound = 2;           // "The specified file was not found"
inline constexpr int kPathNotFound = 3;           // "The system cannot find the path specified"
inline constexpr int kTooManyOpenFiles = 4;       // "Too many open files"
inline constexpr int kAccessDenied = 5;           // "File access denied"
inline constexpr int kSharingViolation = 32;      // "I/O error 32"
inline constexpr int kNoSpaceOnDisk = 112;        // "I/O error 112"
inline constexpr int kReadBeyondEndOfFile = 100;  // "Read beyond end of file"
inline constexpr int kDiskFull = 101;             // "Disk full"
inline constexpr int kInvalidNumericInput = 106;  // "Invalid numeric input"
}  // namespace in_out_code

// An input/output failure with the operating system's code (or one of the
// runtime's own codes from 100 up); the message follows from the code.
class EInOutError : public Error {
 public:
  explicit EInOutError(int error_code, int hour = 0)
      : Error(InOutMessage(error_code), hour), error_code_(error_code) {}
  // A code whose usual text would mislead (an errno passed on as it is).
  EInOutError(int error_code, std::string message)
      : Error(std::move(message)), error_code_(error_code) {}
  int ErrorCode() const { return error_code_; }

  // The message of a code named in in_out_code, "I/O error <code>" for any
  // other.
  static std::string InOutMessage(int error_code);

 private:
  int error_code_;
};

// A field that is not a valid number: "'<field>' is not a valid floating
// point value", the field text given in UTF-8. The reader adds the field's
// number on its line and, for a common slip, a hint at what to do (UTF-8);
// neither is part of the message.
class EConvertError : public Error {
 public:
  explicit EConvertError(const std::string& field_utf8, int hour = 0, int field = 0,
                         std::string hint = {})
      : Error("'" + field_utf8 + "' is not a valid floating point value", hour),
        field_(field),
        hint_(std::move(hint)) {}
  int Field() const { return field_; }  // 0: not known
  const std::string& Hint() const { return hint_; }

 private:
  int field_;
  std::string hint_;
};

// A record beyond the capacity of the hour tables: "<file> holds more than
// 10000000 hourly records". Its message names the file itself.
class ECapacityError : public Error {
 public:
  explicit ECapacityError(std::string_view file_name);
};

// A failure as the report on standard error and the page put it, for a
// file of the given name: "<file>:<record>: <message>", or "<file>:
// <message>" when it belongs to the file as a whole (no record); a
// conversion failure adds its field and its hint: "Inputm.txt:4: field 2:
// '0,75' is not a valid floating point value (the decimal separator here is
// '.')". A capacity failure's message alone, as it names the file itself.
std::string LocatedReport(std::string_view file_name, const Error& error);

}  // namespace varno

#endif  // VARNO_IO_FILE_ERRORS_H_
