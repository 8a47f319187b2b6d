/*
 * Reads a file's bytes through the program's file layer, hands them to the import library with
 * options built from the Python keyword arguments, and turns the import's result into Python
 * objects. The file reading and the import run with the GIL released, and any exception there is
 * only caught and stored. It is rethrown and translated once the GIL is held again, because
 * raising a Python exception needs it. The result is then moved into a shared_ptr, so that the two
 * float64 arrays view its vectors without a copy, each array holding one reference that keeps the
 * whole result alive.
 */
#include "python/climate_import.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "io/import/climate_import.h"
#include "io/import/import_error.h"
#include "io/import/import_report.h"
#include "io/text_file.h"
#include "python/arrays.h"
#include "python/failures.h"

namespace py = pybind11;

namespace varno::python {

namespace {

// Appends 1 MiB blocks until Read returns 0. The size seen at open only sizes the reserve, so the
// loop reads to the file's end whatever its size then is. An exception from the file layer is not
// caught here but by the catch-all in ImportClimateFile.
std::string ReadWholeFile(const std::string& path) {
  InputFile file;
  file.Open(path.c_str());
  std::string bytes;
  bytes.reserve(file.SizeAtOpen());
  std::vector<char> block(std::size_t{1} << 20);
  for (std::size_t n; (n = file.Read(block.data(), block.size())) > 0;)
    bytes.append(block.data(), n);
  file.Close();
  return bytes;
}

// Gives the .kind strings of ClimateError; the return after the switch covers a value outside the
// four enumerators, which would otherwise run off the end of the function.
const char* KindName(ImportError::Kind kind) {
  switch (kind) {
    case ImportError::Kind::kUnreadable:
      return "unreadable";
    case ImportError::Kind::kDayOrder:
      return "day_order";
    case ImportError::Kind::kLongGap:
      return "long_gap";
    case ImportError::Kind::kBadOption:
      return "bad_option";
  }
  return "unreadable";
}

// Copies each report field under its own name. Columns and dropped lines become lists of dicts,
// and "text" holds ReportText's terminal rendering.
py::dict ReportDict(const ImportReport& r) {
  py::dict d;
  d["file"] = r.file;
  d["kind"] = r.kind;
  d["encoding"] = r.encoding;
  d["delimiter"] = r.delimiter;
  d["decimal"] = r.decimal;
  d["preamble_lines"] = r.preamble_lines;
  d["header_line"] = r.header_line;
  d["header"] = r.header;
  d["footnote_lines"] = r.footnote_lines;
  py::list columns;
  for (const ReportColumn& c : r.columns) {
    py::dict column;
    column["number"] = c.number;
    column["name"] = c.name;
    column["unit"] = c.unit;
    // An empty role name becomes None in the dict rather than an empty str.
    const char* role = RoleName(c.role);
    column["role"] = role[0] != '\0' ? py::object(py::str(role)) : py::none();
    columns.append(column);
  }
  d["columns"] = columns;
  d["time_form"] = r.time_form;
  d["day_order"] = r.day_order;
  d["time_zone"] = r.time_zone;
  d["offset_changes"] = r.offset_changes;
  d["hour_ending"] = r.hour_ending;
  d["sorted"] = r.sorted;
  d["repeated_stamps"] = r.repeated_stamps;
  d["without_year"] = r.without_year;
  d["years"] = r.years;
  d["temperature_unit"] = r.temperature_unit;
  d["temperature_conversion"] = r.temperature_conversion;
  d["humidity_percent"] = r.humidity_percent;
  d["humidity_reason"] = r.humidity_reason;
  d["interval_seconds"] = r.interval_seconds;
  d["first_hour"] = r.first_hour;
  d["last_hour"] = r.last_hour;
  d["hours"] = r.hours;
  d["least_per_hour"] = r.least_per_hour;
  d["most_per_hour"] = r.most_per_hour;
  d["readings"] = r.readings;
  d["gaps_filled"] = r.gaps_filled;
  d["temperature_gaps"] = r.temperature_gaps;
  d["humidity_gaps"] = r.humidity_gaps;
  d["gap_hours_filled"] = r.gap_hours_filled;
  d["longest_gap"] = r.longest_gap;
  d["unreadable_cells"] = r.unreadable_cells;
  py::list dropped;
  for (const ReportDrop& drop : r.dropped) {
    py::dict entry;
    entry["why"] = drop.why;
    entry["count"] = drop.count;
    entry["first_line"] = drop.first_line;
    dropped.append(entry);
  }
  d["dropped"] = dropped;
  d["notes"] = r.notes;
  d["text"] = ReportText(r);
  return d;
}

}  // namespace

py::tuple ImportClimateFile(const py::handle& path_like, const std::optional<std::string>& columns,
                            std::optional<bool> day_first,
                            const std::optional<std::string>& decimal,
                            const std::optional<std::string>& start,
                            const std::optional<std::string>& end) {
  // os.fspath lets any str or os.PathLike stand for the path.
  const std::string path = py::module_::import("os").attr("fspath")(path_like).cast<std::string>();
  ImportOptions options;
  if (columns) options.columns = *columns;
  // Left unset when day_first is None, so the import decides the order from the file.
  if (day_first) options.day_order = *day_first ? DayOrder::kDayFirst : DayOrder::kMonthFirst;
  if (decimal) {
    // Checked before the GIL is released, so the ValueError is raised directly; the one-character
    // check makes (*decimal)[0] the whole separator.
    if (*decimal != "." && *decimal != ",") {
      throw py::value_error("decimal must be '.' or ',', not '" + *decimal + "'");
    }
    options.decimal = (*decimal)[0];
  }
  if (start) options.from = *start;
  if (end) options.until = *end;
  // Kept on the heap so its vectors stay at fixed addresses when ownership later moves into the
  // shared_ptr the arrays view.
  auto result = std::make_unique<ImportResult>();
  std::exception_ptr failure;
  {
    py::gil_scoped_release release;
    try {
      const std::string bytes = ReadWholeFile(path);
      *result = ImportClimate(path, std::span<const char>(bytes.data(), bytes.size()), options);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (failure) {
    // Rethrowing sorts the failure: an ImportError becomes ClimateError with its kind, anything
    // else goes to RaiseFileFailure as a read failure.
    try {
      std::rethrow_exception(failure);
    } catch (const ImportError& error) {
      RaiseImportFailure(error.Message(), path, KindName(error.GetKind()));
    } catch (...) {
      RaiseFileFailure(std::current_exception(), path, false);
    }
  }
  py::list stamps;
  // Stamps and report are copied into Python objects while the result is still uniquely owned.
  for (const std::string& stamp : result->stamps) stamps.append(py::str(stamp));
  py::dict report = ReportDict(result->report);
  // The humidity array is given the temperature's length.
  const auto hours = static_cast<py::ssize_t>(result->temperature.size());
  const double* temperature = result->temperature.data();
  const double* humidity = result->humidity.data();
  std::shared_ptr<ImportResult> shared(std::move(result));
  auto t =
      OwningArray(std::make_unique<std::shared_ptr<ImportResult>>(shared), temperature, {hours});
  auto h = OwningArray(std::make_unique<std::shared_ptr<ImportResult>>(shared), humidity, {hours});
  return py::make_tuple(stamps, t, h, report);
}

}  // namespace varno::python
