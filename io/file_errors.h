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
// point value", the field text given in UTF-8.
class EConvertError : public Error {
 public:
  explicit EConvertError(const std::string& field_utf8, int hour = 0)
      : Error("'" + field_utf8 + "' is not a valid floating point value", hour) {}
};

// A record beyond the capacity of the hour tables: "<file> holds more than
// 10000000 hourly records". Its message names the file itself.
class ECapacityError : public Error {
 public:
  explicit ECapacityError(std::string_view file_name);
};

}  // namespace varno

#endif  // VARNO_IO_FILE_ERRORS_H_
