// varno._core: the program's engine, reader, writer and summaries for
// Python (the package varno re-exports it, python/varno/__init__.py). Each
// function turns its arguments once, calls the core with the GIL released
// while it computes, and turns the core's failures into the exceptions of
// python/failures.h.
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "io/decimal_separator.h"
#include "io/locale_text.h"
#include "model/hour_tables.h"
#include "plot/chart_design.h"
#include "python/arrays.h"
#include "python/caller_floating_point.h"
#include "python/climate_files.h"
#include "python/climate_import.h"
#include "python/computation.h"
#include "python/failures.h"
#include "python/summaries.h"

namespace py = pybind11;

namespace varno::python {

namespace {

// Accepts a str or any os.PathLike through os.fspath, then casts the result to std::string.
std::string PathOf(const py::handle& path) {
  return py::module_::import("os").attr("fspath")(path).cast<std::string>();
}

// The separator must be one Python character. Converted from UTF-8 to the locale's encoding, it
// must give at least one byte and leave at least one byte of the buffer free. For example ","
// gives one byte and size 1. A character the locale cannot encode ends up with an empty result and
// is refused.
DecimalSeparator SeparatorOf(const std::string& decimal) {
  const py::str text(decimal);
  if (py::len(text) != 1) {
    throw py::value_error("decimal must be one character, not '" + decimal + "'");
  }
  const std::string bytes = Utf8ToLocale(decimal);
  DecimalSeparator separator;
  if (bytes.empty() || bytes.size() >= sizeof separator.bytes) {
    throw py::value_error("decimal '" + decimal + "' has no single character in this locale");
  }
  // copy writes no terminator; the size field alone marks how many bytes are the separator.
  bytes.copy(separator.bytes, bytes.size());
  separator.size = static_cast<int>(bytes.size());
  return separator;
}

py::tuple ReadInput(const py::handle& path_like, const std::string& decimal) {
  const std::string path = PathOf(path_like);
  const DecimalSeparator separator = SeparatorOf(decimal);
  auto record = std::make_unique<ClimateRecord>();
  std::exception_ptr failure;
  {
    // Reading rounds numbers to single precision, so it runs under the model's floating-point
    // environment, set for this call alone and with the GIL released.
    py::gil_scoped_release release;
    ModelFloatingPointScope floating_point;
    try {
      *record = ReadClimateRecord(path, separator);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  // Called with the GIL held again; with writing false it raises ClimateError or CapacityError.
  if (failure) RaiseFileFailure(failure, path, false);
  py::list stamps(static_cast<std::size_t>(record->hours));
  for (std::size_t i = 0; i < record->stamps.size(); ++i) {
    const auto& stamp = record->stamps[i];
    // An hour whose stamp the record does not hold gets None in the list.
    stamps[i] = stamp ? py::object(py::str(*stamp)) : py::none();
  }
  const py::ssize_t hours = record->hours;
  // Both series from hour 1 on, over the record that holds them.
  const float* temperature = hours > 0 ? record->temperature.data() + 1 : nullptr;
  const float* humidity = hours > 0 ? record->humidity.data() + 1 : nullptr;
  // Both arrays keep a copy of this shared_ptr, so the record lives until the last of them is
  // freed.
  auto shared = std::shared_ptr<ClimateRecord>(std::move(record));
  auto t =
      OwningArray(std::make_unique<std::shared_ptr<ClimateRecord>>(shared), temperature, {hours});
  auto h = OwningArray(std::make_unique<std::shared_ptr<ClimateRecord>>(shared), humidity, {hours});
  return py::make_tuple(stamps, t, h);
}

void WriteOutput(const py::handle& path_like, const py::handle& m) {
  const std::string path = PathOf(path_like);
  // The checked array stays a local here, so rows.data() remains valid while the GIL is released.
  const py::array_t<float> rows = MouldIndexOf(m, "m");
  // The hour count is narrowed to the int32 that WriteResultFile takes.
  const auto hours = static_cast<std::int32_t>(rows.shape(0));
  std::exception_ptr failure;
  {
    py::gil_scoped_release release;
    ModelFloatingPointScope floating_point;
    try {
      WriteResultFile(path, rows.data(), hours);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  // With writing true, any Error becomes OutputError with the file's error code when there is one.
  if (failure) RaiseFileFailure(failure, path, true);
}

}  // namespace

}  // namespace varno::python

PYBIND11_MODULE(_core, module) {
  using namespace varno::python;
  module.doc() = "varno's engine: the mould model on arrays, and the program's files.";
  // Must come first: every function defined below raises these types.
  AddFailureTypes(module);
  // Each docstring opens with its own signature, in Python's words.
  py::options options;
  // Stops pybind11 from prepending its own generated signature, since each docstring below starts
  // with a hand-written one. It holds for the definitions made while `options` lives.
  options.disable_function_signatures();

  // The classes' titles as the chart's legend gives them, class 1 first.
  py::tuple classes(varno::kClassDesigns.size());
  // CLASSES[c] is the title of class c + 1 and names column c of compute's result.
  for (std::size_t c = 0; c < varno::kClassDesigns.size(); ++c) {
    classes[c] = varno::kClassDesigns[c].title;
  }
  module.attr("CLASSES") = classes;
  // Exposed so callers can check a length against the limit that raises CapacityError.
  module.attr("MAX_HOURS") = varno::MaxHours;

  // The bit-for-bit claim holds because Compute rounds each value through single precision as the
  // reader does.
  module.def("compute", &Compute, py::arg("temperature"), py::arg("humidity"),
             R"(compute(temperature, humidity) -> numpy.ndarray (float32, shape (hours, 6))

The mould index of the six exposure classes for every hour.

temperature: the air temperature of each hour, degrees Celsius; humidity: the
relative humidity of each hour as a fraction (1 = 100 %). Any array-likes of
numbers of one length (NumPy arrays, lists, pandas Series), hour 1 first.

Returns a float32 array of shape (hours, 6), column c the class CLASSES[c]:
the same bits as the program's Outputm.txt for a climate file holding these
values. Each value is rounded once to single precision, as the program stores
what it reads, and the reader's rules then apply: a humidity above 1 counts as
1, a value beyond single precision is refused. So compute(*read_input(path)[1:])
equals the program's run on the file, bit for bit.

The GIL is released while the model computes; threads may compute at once.
The caller's floating-point environment is as it was after the call.

Raises InputError (a ValueError) for arrays of different lengths or
dimensions, a NaN or an infinity, or a value beyond single precision, naming
the element; CapacityError for more than 10,000,000 hours; ModelError for a
floating-point fault of a model stage, naming the hour.)");

  // The default "." is used when the caller does not give the separator, not the locale's.
  module.def("read_input", &ReadInput, py::arg("path"), py::arg("decimal") = ".",
             R"(read_input(path, decimal=".") -> (stamps, temperature, humidity)

Read a climate file exactly as the program reads Inputm.txt.

One line per hour: field 1 (a time stamp, any text), tab, the air temperature
in degrees Celsius, tab, the relative humidity as a fraction, tab. `decimal`
is the decimal separator the numbers are written with (the program takes the
user's locale's).

Returns (stamps, temperature, humidity): field 1 of each line as a list of
str (at most 64 bytes each), and the values as float32 arrays holding what
the program stores: each number rounded once to single precision, the
humidity capped at 1. compute(*read_input(path)[1:]) equals the program's run
on the file, bit for bit.

Raises ClimateError (the program's located message, with .path, .line and
.field) or CapacityError (more than 10,000,000 hours).)");

  // kw_only makes path the only positional argument; each option is None unless the caller
  // overrules the import.
  module.def(
      "import_climate", &ImportClimateFile, py::arg("path"), py::kw_only(),
      py::arg("columns") = py::none(), py::arg("day_first") = py::none(),
      py::arg("decimal") = py::none(), py::arg("start") = py::none(), py::arg("end") = py::none(),
      R"(import_climate(path, *, columns=None, day_first=None, decimal=None, start=None, end=None)
    -> (stamps, temperature, humidity, report)

Import a climate that is not an Inputm.txt: a sensor logger's export, a
simulation's table (CSV, semicolons, tabs or spaces; any header language,
°C, °F or K, % or fractions) or an EPW weather file, averaged per clock hour
with short gaps filled, exactly as varno-import does.

The import decides everything from the file; each choice may be overruled as
with varno-import: columns ("TIME,T,RH" or "DATE+TIME,T,RH", each a column
number from 1 or a header name; or a sequence of them), day_first (True:
day/month, False: month/day; for --day-first and --month-first), decimal
("." or ","), start and end (an ISO date or date and time: the first and the
last hour taken, for --from and --until).

Returns (stamps, temperature, humidity, report): each hour's start as a str,
the hourly means as float64 arrays (degrees Celsius; a fraction), ready for
compute, and the import's report as a dict of its fields (its text for a
terminal under "text").

Raises ClimateError, with .kind for a file that gives no record
("unreadable"), whose day-month order cannot be told ("day_order"), with a
gap too long to fill ("long_gap") or that an option names nothing in
("bad_option").)");

  // The hour count comes from the array's first dimension.
  module.def("write_output", &WriteOutput, py::arg("path"), py::arg("m"),
             R"(write_output(path, m) -> None

Write the mould index m (shape (hours, 6)) as the program writes Outputm.txt.

One line per hour: the hour right-aligned in three columns, then each class's
m in a 23-character scientific field and three blanks, CR LF; the same bytes
as the program's file. The file is created or replaced.

Raises OutputError (with .path and .code) when it cannot be written.)");

  // The rows of varno.summary and varno.periods (python/varno/__init__.py).
  module.def("_summary_records", &SummaryRecords, py::arg("m"), py::arg("stamps") = py::none());
  // Given underscore names because the package's summary and periods build on them rather than
  // callers.
  module.def("_periods_records", &PeriodsRecords, py::arg("m"), py::arg("stamps") = py::none());
}
