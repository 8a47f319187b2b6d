// The time stamp of an hour: field 1 of the hour's line in the climate file
// (its date and time, usually), read again from the file when it is asked
// for, through a LineIndex (io/line_index.h) built on the first request.
// It is given only while the file still is the one the run read: the same
// number of records, the line's temperature and humidity reading as the
// stored values, and the file unchanged since it was read (its identity
// then, when given) and since it was indexed.
#ifndef VARNO_IO_HOUR_STAMPS_H_
#define VARNO_IO_HOUR_STAMPS_H_

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "io/decimal_separator.h"
#include "io/file_identity.h"
#include "io/line_index.h"

namespace varno {

class HourStamps {
 public:
  // The longest time stamp given, in bytes; a longer field is cut.
  static constexpr std::size_t kLongest = 64;

  // For the record read from `path` into `temperature` and `rel_humidity`
  // (hours 1..n at elements 1..n, as the reader stores them) with
  // `separator`, which was `read_as` when it was read (nothing: not
  // known). The series must outlive this object.
  HourStamps(std::string path, std::span<const float> temperature,
             std::span<const float> rel_humidity, const DecimalSeparator& separator,
             std::optional<FileIdentity> read_as = std::nullopt);

  // Field 1 of hour `hour`'s line, as UTF-8 (io/locale_text.h); nothing
  // when the hour does not exist or the file is not the run's any more.
  // The first call reads the whole file once; later calls read at most
  // kLineIndexStride lines each.
  std::optional<std::string> At(int hour);

 private:
  bool Ready();
  bool LineMatches(int hour, const std::string& line) const;

  std::string path_;
  std::span<const float> temperature_;
  std::span<const float> rel_humidity_;
  DecimalSeparator separator_;
  std::optional<FileIdentity> read_as_;
  enum class State { kNotBuilt, kReady, kUnavailable } state_ = State::kNotBuilt;
  std::unique_ptr<LineIndex> index_;
};

}  // namespace varno

#endif  // VARNO_IO_HOUR_STAMPS_H_
