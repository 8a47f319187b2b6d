// Reading the hourly climate record "Inputm.txt" into the model's Temperature,
// RelHumidity and HourCount (model/model_state.h). One record per line; field 2 is the air
// temperature, field 3 the relative humidity as a fraction, fields are cut
// at tabs, and 0x1A at the start of a line ends the data.
#ifndef VARNO_IO_CLIMATE_READER_H_
#define VARNO_IO_CLIMATE_READER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "io/decimal_separator.h"
#include "io/field_memo.h"
#include "io/file_identity.h"
#include "io/input_notes.h"
#include "io/record_publication.h"
#include "model/hour_tables.h"

namespace varno {

// Told the number of records stored so far, every 65536 records.
using RecordProgress = std::function<void(int records)>;

// How far ReadClimate has got: the records read (the table rows they will
// fill, for model/table_prefault.h) and the bytes taken from the file, out of
// its size when it was opened (0 for a file that is not a regular one; a
// file that grows while it is read may pass its size).
struct ReadPosition {
  int records = 0;
  std::uint64_t bytes_read = 0;
  std::uint64_t size_at_open = 0;
};
// How often, in records, the reader tells its progress.
inline constexpr int kRecordsPerProgressReport = 1 << 16;
// Told the position once the file is open, every kRecordsPerProgressReport
// records, and once at the end.
using ReadProgress = std::function<void(const ReadPosition& position)>;

// Reads the climate file at `path` with the decimal separator `separator`
// into Temperature[1..n] and RelHumidity[1..n] (element 0 set to 0; both
// left empty for a file without records) and sets HourCount to n, record by
// record. Raises EInOutError, EConvertError, EOverflow or ECapacityError
// (io/file_errors.h); a failure that belongs to one record carries its
// number as Hour(), with the records before it stored. `progress`, when
// given, hears how far the record has got; `notes`, when given, gets the
// notes on the record's values (io/input_notes.h) once it is read;
// `publication`, when given, hears the records stored as `progress` does
// (io/record_publication.h); `identity`, when given, gets the identity the
// file had when it was opened (nothing for one that is no regular file: a
// pipe cannot be read again).
// REQUIRES: the series empty and HourCount 0 (as a new state has them).
void ReadClimateFile(const char* path, const DecimalSeparator& separator,
                     HumoOutput& Temperature, HumoOutput& RelHumidity, std::int32_t& HourCount,
                     const ReadProgress& progress = {}, InputNotes* notes = nullptr,
                     RecordPublication* publication = nullptr,
                     std::optional<FileIdentity>* identity = nullptr);

// ReadClimateFile of "Inputm.txt" (kClimateFileName) in the working
// directory, with the full stop.
void ReadClimate(HumoOutput& Temperature, HumoOutput& RelHumidity, std::int32_t& HourCount,
                 const ReadProgress& progress = {});

// The blocks of a climate record, in order: each call gives the next one,
// an empty one at the end.
using NextClimateBlock = std::function<std::string_view()>;

// What ReadClimateFile does once the file is open, for any source of blocks:
// reserves the series for a record of `size` bytes, cuts the blocks into
// records with `separator` until the end or the end-of-data mark, and tells
// `progress` the records and the bytes read (whole blocks) out of `size`, at
// the start, every 65536 records and at the end. The failures are
// ClimateParser's. `notes`, when given, gets the parser's notes once the
// record is read. `publication`, when given, is told the records stored
// whenever `progress` would be and at the end, and before the series move.
void ReadClimateBlocks(std::size_t size, const NextClimateBlock& next,
                       const DecimalSeparator& separator, HumoOutput& Temperature,
                       HumoOutput& RelHumidity, std::int32_t& HourCount,
                       const ReadProgress& progress, InputNotes* notes = nullptr,
                       RecordPublication* publication = nullptr);

// A humidity as the series stores it: above 1 taken as 1.
inline float StoredHumidity(float humidity) { return humidity > 1.0f ? 1.0f : humidity; }

// Cuts a stream of bytes, fed in blocks of any size, into records and stores
// them in the given series and hour count as they complete. A field that is
// not a number raises EConvertError with its field number (2 or 3) and the
// hint of io/conversion_hint.h, whatever the block sizes.
class ClimateParser {
 public:
  // The three (and `publication`, whose BeforeMove it calls before the
  // series move to grow) must outlive the parser.
  ClimateParser(HumoOutput& Temperature, HumoOutput& RelHumidity, std::int32_t& HourCount,
                const DecimalSeparator& separator, RecordProgress progress = {},
                const RecordPublication* publication = nullptr)
      : temperature_(Temperature),
        rel_humidity_(RelHumidity),
        hour_count_(HourCount),
        separator_(separator),
        progress_(std::move(progress)),
        publication_(publication) {}

  // Consumes a block; returns false once the end-of-data mark was met, after
  // which nothing more is looked at.
  bool Feed(const char* data, std::size_t size);
  // The end of the file: completes a last line that has no line end.
  void Finish();
  // The notes on the values stored so far.
  const InputNotes& Notes() const { return notes_; }

 private:
  enum class State { kLineStart, kField1, kField2, kField3, kRest, kEnded };

  void StartRecord();
  void EndRecord();
  void StoreRecord(std::string_view field2, std::string_view field3);
  float Convert(std::string_view field, int field_number);
  [[noreturn]] void FailConversion(std::string_view field, int field_number) const;
  const char* ReadWholeLine(const char* p, const char* end);

  HumoOutput& temperature_;
  HumoOutput& rel_humidity_;
  std::int32_t& hour_count_;
  DecimalSeparator separator_;
  RecordProgress progress_;
  const RecordPublication* publication_;
  State state_ = State::kLineStart;
  int record_ = 0;
  std::string field1_;  // kept on the byte-by-byte road only
  std::string field2_;
  std::string field3_;
  // The record being stored, for the report of a field that fails: the
  // tabs on its line (3 for three or more) and its text after the last tab
  // (or all of it), which lies in the block or in tail_.
  int line_tabs_ = 0;
  std::string_view line_tail_;
  std::string tail_;
  FieldMemo memo_;
  InputNotes notes_;
};

}  // namespace varno

#endif  // VARNO_IO_CLIMATE_READER_H_
