/*
 * Turns a mould index array into tables of Python rows for the package's summary and periods. Each
 * entry point checks m and the optional stamps, then runs the plot library's summary or period
 * search on the raw floats with the GIL released. It returns a tuple (columns, rows): a list of
 * column names and a list of tuples. The stamp columns appear only when stamps are given. Hours
 * count from 1, and the stamp of hour h is stamps[h - 1].
 */
#include "python/summaries.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <pybind11/numpy.h>

#include "model/hour_tables.h"
#include "plot/chart_design.h"
#include "plot/class_summary.h"
#include "plot/mould_periods.h"
#include "python/arrays.h"
#include "python/failures.h"

namespace py = pybind11;

namespace varno::python {

namespace {

// The rows of `m` and the hours they hold, the stamps checked against them.
py::array_t<float> RowsOf(const py::handle& m, const py::object& stamps, std::int32_t& hours) {
  // MouldIndexOf checks that m is a mould index and gives it as float32 rows; the hour count is
  // its first dimension.
  py::array_t<float> rows = MouldIndexOf(m, "m");
  hours = static_cast<std::int32_t>(rows.shape(0));
  // Stamps, when given, must match the hours one for one; otherwise an InputError names "stamps"
  // and no index.
  if (!stamps.is_none() && py::len(stamps) != static_cast<std::size_t>(hours)) {
    RaiseInputError("stamps has " + std::to_string(py::len(stamps)) + " elements, m " +
                        std::to_string(hours) + " hours",
                    "stamps");
  }
  return rows;
}

// Turns an hour of 0 or less into None.
py::object HourOrNone(std::int32_t hour) {
  return hour > 0 ? py::object(py::int_(hour)) : py::none();
}

// The stamp of `hour` (from 1), None without one.
py::object StampOf(const py::object& stamps, std::int32_t hour) {
  // Indexed through Python's item access, so any sequence of stamps works.
  if (hour <= 0) return py::none();
  return stamps[py::int_(hour - 1)];
}

using Row = std::vector<py::object>;

// Rows of values under named columns.
class Table {
 public:
  // The column names are fixed at construction, and each added row must give its values in that
  // order.
  explicit Table(const std::vector<const char*>& columns) {
    for (const char* name : columns) columns_.append(py::str(name));
  }
  void Add(const Row& row) {
    // Each row is frozen into a tuple as it is added.
    py::tuple values(row.size());
    for (std::size_t i = 0; i < row.size(); ++i) values[i] = row[i];
    rows_.append(values);
  }
  py::tuple Result() const { return py::make_tuple(columns_, rows_); }

 private:
  py::list columns_;
  py::list rows_;
};

}  // namespace

py::tuple SummaryRecords(const py::handle& m, const py::object& stamps) {
  std::int32_t hours = 0;
  const py::array_t<float> rows = RowsOf(m, stamps, hours);
  std::vector<ClassSummary> summaries;
  {
    py::gil_scoped_release release;
    // The summary reads only raw floats, so it runs without the GIL.
    summaries = SummariseClasses(rows.data(), hours, ClassCount);
  }
  const bool with_stamps = !stamps.is_none();
  Table table(with_stamps
                  ? std::vector<const char*>{"class", "peak", "peak_hour", "peak_stamp",
                                             "first_mould_hour", "first_mould_stamp", "mould_hours",
                                             "share", "last"}
                  : std::vector<const char*>{"class", "peak", "peak_hour", "first_mould_hour",
                                             "mould_hours", "share", "last"});
  for (std::size_t c = 0; c < summaries.size(); ++c) {
    const ClassSummary& s = summaries[c];
    // With zero hours, peak and last are None rather than whatever the summary holds.
    const auto value = [hours](float v) {
      return hours > 0 ? py::object(py::float_(v)) : py::none();
    };
    Row row;
    row.push_back(py::str(kClassDesigns[c].title));
    row.push_back(value(s.peak));
    row.push_back(HourOrNone(s.peak_hour));
    // Each stamp column directly follows its hour column, matching the column list above.
    if (with_stamps) row.push_back(StampOf(stamps, s.peak_hour));
    row.push_back(HourOrNone(s.first_mould_hour));
    if (with_stamps) row.push_back(StampOf(stamps, s.first_mould_hour));
    row.push_back(py::int_(s.mould_hours));
    // Share is not called at all when there are no hours.
    row.push_back(hours > 0 ? py::object(py::float_(Share(s, hours))) : py::none());
    row.push_back(value(s.last));
    table.Add(row);
  }
  return table.Result();
}

py::tuple PeriodsRecords(const py::handle& m, const py::object& stamps) {
  std::int32_t hours = 0;
  const py::array_t<float> rows = RowsOf(m, stamps, hours);
  std::vector<std::vector<MouldPeriod>> periods;
  {
    py::gil_scoped_release release;
    periods = FindMouldPeriods(rows.data(), hours, ClassCount);
  }
  const bool with_stamps = !stamps.is_none();
  Table table(with_stamps
                  ? std::vector<const char*>{"class", "start_hour", "start_stamp", "end_hour",
                                             "end_stamp", "hours", "peak", "peak_hour", "open"}
                  : std::vector<const char*>{"class", "start_hour", "end_hour", "hours", "peak",
                                             "peak_hour", "open"});
  // One row per period, classes in order and each class's periods in the order found. A class with
  // no periods adds no rows.
  for (std::size_t c = 0; c < periods.size(); ++c) {
    for (const MouldPeriod& p : periods[c]) {
      Row row;
      row.push_back(py::str(kClassDesigns[c].title));
      row.push_back(py::int_(p.start_hour));
      if (with_stamps) row.push_back(StampOf(stamps, p.start_hour));
      row.push_back(py::int_(p.end_hour));
      if (with_stamps) row.push_back(StampOf(stamps, p.end_hour));
      row.push_back(py::int_(p.Hours()));
      row.push_back(py::float_(p.peak));
      row.push_back(py::int_(p.peak_hour));
      row.push_back(py::bool_(p.open));
      table.Add(row);
    }
  }
  return table.Result();
}

}  // namespace varno::python
