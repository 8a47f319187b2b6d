// One whole computation of the mould index from a climate record: the
// reservation of the hour tables, the reading of the record and the five
// model stages, in that order, on one ModelState. Every front end (the
// program, the page's module, the Python module) runs the model through
// RunComputation and nothing else.
#ifndef VARNO_ENGINE_COMPUTATION_H_
#define VARNO_ENGINE_COMPUTATION_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "io/climate_reader.h"
#include "io/decimal_separator.h"
#include "io/file_identity.h"
#include "io/input_notes.h"
#include "io/locale_text.h"
#include "model/model_state.h"

namespace varno {

// A climate file, read exactly as the program reads "Inputm.txt".
struct ClimateFile {
  std::string path;
};
// The bytes of a climate file already in memory (the page's file), read as
// the file would be; `name` is what reports call it.
struct ClimateBytes {
  std::string name;
  std::span<const char> bytes;
};
// Ready values, hour 1 first: each value is rounded once to float (the
// stored precision), then the reader's own rules for a value it has read
// apply (the same cap, checks and notes), so that the arrays give what a
// file holding those values gives. Both spans must be of one length.
struct ClimateArrays {
  std::span<const double> temperature;
  std::span<const double> humidity;
};
// The bytes of a climate file of `size` bytes handed over a block at a time
// (the page's file, never whole in memory): `next` gives the next block, an
// empty one at the end.
struct ClimateStream {
  std::string name;
  std::size_t size;
  NextClimateBlock next;
};
using ClimateSource = std::variant<ClimateFile, ClimateBytes, ClimateArrays, ClimateStream>;

// What a report calls the source: the file's path, the bytes' or the
// stream's name, or "climate arrays".
std::string SourceName(const ClimateSource& source);

// The parts of a computation, as its progress and its failure name them.
enum class ComputationPhase {
  kReserving,  // the hour tables: before anything is read
  kReading,    // the constant tables and the record
  kComputing,  // the five model stages
};

// Told as the computation goes on: while reading, the bytes read out of the
// source's size (`total` 0 when the size is not known, `done` then the
// records read); while computing, the hours done out of the record's, and
// (1, 1) at the end. At most a few hundred calls for any record, on the
// calling thread.
using ComputationProgress =
    std::function<void(ComputationPhase phase, std::int64_t done, std::int64_t total)>;

struct ComputationOptions {
  // The decimal separator the record's numbers are read with.
  DecimalSeparator decimal_separator = DecimalSeparator::FullStop();
  ComputationProgress progress;
  // When given and set, the computation stops at its next progress point
  // and raises ComputationCancelled.
  const std::atomic<bool>* cancel = nullptr;
  // The character set of the record's text, for the reports and notes that
  // quote it; null: the one the environment names (LC_ALL, LC_CTYPE, LANG;
  // EnvironmentCharacterSet). Never the process's current locale, which a
  // toolkit may change meanwhile.
  const CharacterSet* character_set = nullptr;
};

// Raised when ComputationOptions::cancel was set.
class ComputationCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "the computation was cancelled"; }
};

// One step of a computation, as a failure report names it.
struct ComputationStage {
  const char* name;  // "ReserveHourTables", "ReadClimate", "ComputeMouldIndex", ...
  ComputationPhase phase;
  // The stage's code: the program's report gives its address.
  const void* code;
};
// The stages in their order: ReserveHourTables, InitTables, ReadClimate,
// then the model's five (model/model_stages.h).
std::span<const ComputationStage> ComputationStages();

// What a computation leaves besides its model state.
struct ComputationResult {
  InputNotes notes;  // on the record's suspicious values
  // A file's identity when it was opened, for reading its lines again
  // later (io/hour_stamps.h); nothing for bytes, arrays or a pipe.
  std::optional<FileIdentity> file_identity;
};

// Runs the reservation, the reading and the five model stages on `state`,
// in that order for every source, and leaves the mould index in
// state.MouldIndex (rows 1..state.HourCount, six floats each, side by side).
// Raises the program's own failures (base/errors.h, io/file_errors.h) and
// std::bad_alloc, as the program reports them (FailureReport,
// engine/failure_report.h); *failed_stage, when given, then points at the
// stage that failed (null after success). The same source gives the same
// failure in every front end: in the browser, where the mould index is
// sized to the record once it is read, only an "Out of memory" may come at
// another point. Uses a second thread for the stages beside the reading
// where one can be had; the result is the same without it.
// REQUIRES: `state` new (nothing reserved, nothing read).
ComputationResult RunComputation(ModelState& state, const ClimateSource& source,
                                 const ComputationOptions& options,
                                 const ComputationStage** failed_stage = nullptr);

}  // namespace varno

#endif  // VARNO_ENGINE_COMPUTATION_H_
