// The failures of reading and writing the two files.
#ifndef VARNO_IO_FILE_ERRORS_H_
#define VARNO_IO_FILE_ERRORS_H_

#include <string>
#include <string_view>
#include <utility>

#include "base/errors.h"

namespace varno {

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

  // "The specified file was not found" for 2, ... "I/O error %d" otherwise.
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
