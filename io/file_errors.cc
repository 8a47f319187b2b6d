/*
 * Builds the texts that the file errors carry and show: an I/O code's message, the capacity
 * failure's message, and the located report that puts a file name, a record hour and, for a
 * conversion failure, its field number and hint around an error's message.
 */
#include "io/file_errors.h"

#include "model/hour_tables.h"

namespace varno {

std::string EInOutError::InOutMessage(int error_code) {
  switch (error_code) {
    case in_out_code::kFileNotFound:
      return "The specified file was not found";
    case in_out_code::kPathNotFound:
      return "The system cannot find the path specified";
    case in_out_code::kTooManyOpenFiles:
      return "Too many open files";
    case in_out_code::kAccessDenied:
      return "File access denied";
    case in_out_code::kReadBeyondEndOfFile:
      return "Read beyond end of file";
    case in_out_code::kDiskFull:
      return "Disk full";
    case in_out_code::kInvalidNumericInput:
      return "Invalid numeric input";
    default:
      // Every code without its own case lands here, including kSharingViolation and
      // kNoSpaceOnDisk.
      return "I/O error " + std::to_string(error_code);
  }
}

std::string LocatedReport(std::string_view file_name, const Error& error) {
  if (dynamic_cast<const ECapacityError*>(&error) != nullptr) return error.Message();
  std::string text(file_name);
  // Hour 0 stands for the file as a whole: hour 4 gives "Inputm.txt:4: ", hour 0 gives
  // "Inputm.txt: ".
  text += error.Hour() > 0 ? ":" + std::to_string(error.Hour()) + ": " : ": ";
  const auto* convert = dynamic_cast<const EConvertError*>(&error);
  // Field 0 means the field is not known, so no field part is added.
  if (convert != nullptr && convert->Field() > 0) {
    text += "field " + std::to_string(convert->Field()) + ": ";
  }
  text += error.Message();
  if (convert != nullptr && !convert->Hint().empty()) text += " (" + convert->Hint() + ")";
  return text;
}

ECapacityError::ECapacityError(std::string_view file_name)
    : Error(std::string(file_name) + " holds more than " + std::to_string(MaxHours) +
            " hourly records") {}

}  // namespace varno
