// The failure of an import: its message is located in the program's form,
// `sensor.csv:1234: field 1: '2024-02-31 10:00' is not a date and time`
// (`name: what` for the file as a whole). Its kind tells a front end what the
// user can do about it.
#ifndef VARNO_IO_IMPORT_IMPORT_ERROR_H_
#define VARNO_IO_IMPORT_IMPORT_ERROR_H_

#include <string>
#include <utility>

#include "base/errors.h"

namespace varno {

class ImportError : public Error {
 public:
  enum class Kind {
    kUnreadable,  // the file gives no record as it is
    kDayOrder,    // the day-month order cannot be told: ask for it
    kLongGap,     // a gap too long to fill: cut the file or take a part
    kBadOption,   // an option that names nothing in the file
  };
  ImportError(Kind kind, std::string message) : Error(std::move(message)), kind_(kind) {}
  Kind GetKind() const { return kind_; }

 private:
  Kind kind_;
};

}  // namespace varno

#endif  // VARNO_IO_IMPORT_IMPORT_ERROR_H_
