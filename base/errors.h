// The program's failures. Nothing below the application shell catches them:
// where one is raised decides what the user sees (see shell/startup.h). The
// failures of the two files are in io/file_errors.h.
#ifndef VARNO_BASE_ERRORS_H_
#define VARNO_BASE_ERRORS_H_

#include <exception>
#include <string>
#include <utility>

namespace varno {

// Base of every failure the program raises on its own. `Hour` is the record
// (hour) the failure belongs to, 0 when it belongs to the file as a whole.
class Error : public std::exception {
 public:
  explicit Error(std::string message, int hour = 0) : message_(std::move(message)), hour_(hour) {}
  // The whole message in UTF-8; it may hold NUL characters (quoted field
  // text), which what() would cut short.
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  int Hour() const { return hour_; }

 private:
  std::string message_;
  int hour_;
};

// The three floating-point faults that are never allowed to pass silently.
class EOverflow : public Error {
 public:
  explicit EOverflow(int hour = 0) : Error("Floating point overflow", hour) {}
};
class EInvalidOp : public Error {
 public:
  explicit EInvalidOp(int hour = 0) : Error("Invalid floating point operation", hour) {}
};
class EZeroDivide : public Error {
 public:
  explicit EZeroDivide(int hour = 0) : Error("Floating point division by zero", hour) {}
};

}  // namespace varno

#endif  // VARNO_BASE_ERRORS_H_
