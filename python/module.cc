// varno._core: the program's engine, reader, writer and summaries for
// Python (the package varno re-exports it, python/varno/__init__.py). Each
// function turns its arguments once, calls the core with the GIL released
// while it computes, and turns the core's failures into the exceptions of
// python/failures.h.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "io/decimal_separator.h"
#include "io/locale_text.h"
#include "model/hour_tables.h"
#include "plot/class_summary.h"
#include "python/arrays.h"
#include "python/caller_floating_point.h"
#include "python/climate_files.h"
#include "python/failures.h"

namespace py = pybind11;

namespace varno::python {

namespace {

// The six exposure classes' titles, class 1 first.
const std::vector<std::string> kClassTitles = {"1 day",   "1 week",  "2 weeks",
                                               "4 weeks", "8 weeks", "12 weeks"};

std::string PathOf(const py::handle& path) {
  return py::module_::import("os").attr("fspath")(path).cast<std::string>();
}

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
    py::gil_scoped_release release;
    ModelFloatingPointScope floating_point;
    try {
      *record = ReadClimateFile(path, separator);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (failure) RaiseFileFailure(failure, path, false);
  py::list stamps(static_cast<std::size_t>(record->hours));
  for (std::size_t i = 0; i < record->stamps.size(); ++i) {
    const auto& stamp = record->stamps[i];
    stamps[i] = stamp ? py::object(py::str(*stamp)) : py::none();
  }
  const py::ssize_t hours = record->hours;
  // Both series from hour 1 on, over the record that holds them.
  const float* temperature = hours > 0 ? record->temperature.data() + 1 : nullptr;
  const float* humidity = hours > 0 ? record->humidity.data() + 1 : nullptr;
  auto shared = std::shared_ptr<ClimateRecord>(std::move(record));
  auto t = OwningArray(std::make_unique<std::shared_ptr<ClimateRecord>>(shared), temperature,
                       {hours});
  auto h = OwningArray(std::make_unique<std::shared_ptr<ClimateRecord>>(shared), humidity,
                       {hours});
  return py::make_tuple(stamps, t, h);
}

void WriteOutput(const py::handle& path_like, const py::handle& m) {
  const std::string path = PathOf(path_like);
  const py::array_t<float> rows = MouldIndexOf(m, "m");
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
  if (failure) RaiseFileFailure(failure, path, true);
}

// The stamp of `hour` (from 1) from `stamps`, None without one.
py::object StampOf(const py::object& stamps, std::int32_t hour) {
  if (stamps.is_none() || hour <= 0) return py::none();
  return stamps[py::int_(hour - 1)];
}

py::object HourOrNone(std::int32_t hour) {
  return hour > 0 ? py::object(py::int_(hour)) : py::none();
}

py::list SummaryRecords(const py::handle& m, const py::object& stamps) {
  const py::array_t<float> rows = MouldIndexOf(m, "m");
  const auto hours = static_cast<std::int32_t>(rows.shape(0));
  if (!stamps.is_none() && py::len(stamps) != static_cast<std::size_t>(hours)) {
    RaiseInputError("stamps has " + std::to_string(py::len(stamps)) + " elements, m " +
                    std::to_string(hours) + " hours");
  }
  std::vector<ClassSummary> summaries;
  {
    py::gil_scoped_release release;
    summaries = SummariseClasses(rows.data(), hours, ClassCount);
  }
  py::list records;
  for (std::size_t c = 0; c < summaries.size(); ++c) {
    const ClassSummary& s = summaries[c];
    py::dict record;
    record["class"] = kClassTitles[c];
    record["peak"] = hours > 0 ? py::object(py::float_(s.peak)) : py::none();
    record["peak_hour"] = HourOrNone(s.peak_hour);
    if (!stamps.is_none()) record["peak_stamp"] = StampOf(stamps, s.peak_hour);
    record["first_mould_hour"] = HourOrNone(s.first_mould_hour);
    if (!stamps.is_none()) record["first_mould_stamp"] = StampOf(stamps, s.first_mould_hour);
    record["mould_hours"] = s.mould_hours;
    record["share"] = hours > 0 ? py::object(py::float_(static_cast<double>(s.mould_hours) / hours))
                                : py::none();
    record["last"] = hours > 0 ? py::object(py::float_(s.last)) : py::none();
    records.append(record);
  }
  return records;
}

}  // namespace

}  // namespace varno::python

PYBIND11_MODULE(_core, module) {
  using namespace varno::python;
  module.doc() = "varno's engine: the mould model on arrays, and the program's files.";
  AddFailureTypes(module);

  py::tuple classes(kClassTitles.size());
  for (std::size_t c = 0; c < kClassTitles.size(); ++c) classes[c] = kClassTitles[c];
  module.attr("CLASSES") = classes;
  module.attr("MAX_HOURS") = varno::MaxHours;

  module.def("read_input", &ReadInput, py::arg("path"), py::arg("decimal") = ".",
             R"(Read a climate file exactly as the program reads Inputm.txt.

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

  module.def("write_output", &WriteOutput, py::arg("path"), py::arg("m"),
             R"(Write the mould index `m` (shape (hours, 6)) as the program writes Outputm.txt.

One line per hour: the hour right-aligned in three columns, then each class's
m in a 23-character scientific field and three blanks, CR LF; the same bytes
as the program's file. The file is created or replaced.

Raises OutputError (with .path and .code) when it cannot be written.)");

  module.def("_summary_records", &SummaryRecords, py::arg("m"), py::arg("stamps") = py::none());
}
