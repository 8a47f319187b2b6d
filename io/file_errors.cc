#include "io/file_errors.h"

#include "model/hour_tables.h"

namespace varno {

std::string EInOutError::InOutMessage(int error_code) {
  switch (error_code) {
    case 2:
      return "The specified file was not found";
    case 3:
      return "The system cannot find the path specified";
    case 4:
      return "Too many open files";
    case 5:
      return "File access denied";
    case 100:
      return "Read beyond end of file";
    case 101:
      return "Disk full";
    case 106:
      return "Invalid numeric input";
    default:
      return "I/O error " + std::to_string(error_code);
  }
}

ECapacityError::ECapacityError(std::string_view file_name)
    : Error(std::string(file_name) + " holds more than " + std::to_string(MaxHours) +
            " hourly records") {}

}  // namespace varno
