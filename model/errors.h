// The program's failures. Nothing in the model or io code catches them: where
// one is raised decides what the user sees (see app/startup.h).
#ifndef VARNO_MODEL_ERRORS_H_
#define VARNO_MODEL_ERRORS_H_

#include <exception>
#include <string>
#include <utility>

namespace varno {

// Base of every failure the program raises on its own. `Hour` is the record
// (hour) the failure belongs to, 0 when it belongs to the file as a whole.
class Error : public std::exception {
 public:
  explicit Error(std::string message, int hour = 0)
      : message_(std::move(message)), hour_(hour) {}
  // The whole message in UTF-8; it may hold NUL characters (quoted field
  // text), which what() would cut short.
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  int Hour() const { return hour_; }
  void SetHour(int hour) { hour_ = hour; }

 private:
  std::string message_;
  int hour_;
};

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
      : Error("'" + field_utf8 + "' is not a valid floating point value",
              hour) {}
};

// The three floating-point faults that are never allowed to pass silently.
class EOverflow : public Error {
 public:
  explicit EOverflow(int hour = 0) : Error("Floating point overflow", hour) {}
};
class EInvalidOp : public Error {
 public:
  explicit EInvalidOp(int hour = 0)
      : Error("Invalid floating point operation", hour) {}
};
class EZeroDivide : public Error {
 public:
  explicit EZeroDivide(int hour = 0)
      : Error("Floating point division by zero", hour) {}
};

// A record beyond the capacity of the hour tables.
class ECapacityError : public Error {
 public:
  ECapacityError();
};

// Appends a full stop unless the message already ends in "." or in any
// character with a lower code (the rule used for message boxes).
std::string WithFullStop(const std::string& message);

}  // namespace varno

#endif  // VARNO_MODEL_ERRORS_H_
