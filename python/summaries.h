// What the mould index comes to, per class and per period of m >= 1, as
// rows of Python values: the summary of the window's dialog
// (plot/class_summary.h) and the window's table of periods
// (plot/mould_periods.h), their values as numbers rather than texts.
#ifndef VARNO_PYTHON_SUMMARIES_H_
#define VARNO_PYTHON_SUMMARIES_H_

#include <pybind11/pybind11.h>

namespace varno::python {

// Each returns (columns, rows): the column names, and a tuple of values per
// row.
//
// One row per class: class, peak, peak_hour, [peak_stamp],
// first_mould_hour, [first_mould_stamp], mould_hours, share, last; an hour
// or value that does not exist is None. Hours count from 1. `m`: any
// array-like of shape (hours, 6); `stamps`: None, or a sequence of one
// stamp per hour (the stamp columns come with it). InputError for other
// shapes or lengths.
pybind11::tuple SummaryRecords(const pybind11::handle& m, const pybind11::object& stamps);

// One row per period of m >= 1, class by class, in the order they start:
// class, start_hour, [start_stamp], end_hour, [end_stamp], hours, peak,
// peak_hour, open. Arguments as SummaryRecords'.
pybind11::tuple PeriodsRecords(const pybind11::handle& m, const pybind11::object& stamps);

}  // namespace varno::python

#endif  // VARNO_PYTHON_SUMMARIES_H_
