// varno.import_climate: a sensor log, a simulation's table or an EPW
// weather file turned into the hourly record by the import library
// (io/import/climate_import.h), with the choices varno-import offers, and
// its report as a dict of its fields.
#ifndef VARNO_PYTHON_CLIMATE_IMPORT_H_
#define VARNO_PYTHON_CLIMATE_IMPORT_H_

#include <optional>
#include <string>

#include <pybind11/pybind11.h>

namespace varno::python {

// Reads the file at `path` with the program's file layer and imports it,
// the GIL released meanwhile. `columns` as varno-import's --columns
// ("TIME,T,RH"), `day_first` its --day-first (true) or --month-first
// (false), `decimal` "." or ",", `start` and `end` its --from and --until.
// Returns (stamps, temperature, humidity, report): a list of str, two
// float64 arrays, a dict. Raises ClimateError for a file that cannot be
// read or gives no record (with .kind: "unreadable", "day_order",
// "long_gap" or "bad_option"), ValueError for a decimal that is neither.
pybind11::tuple ImportClimateFile(const pybind11::handle& path,
                                  const std::optional<std::string>& columns,
                                  std::optional<bool> day_first,
                                  const std::optional<std::string>& decimal,
                                  const std::optional<std::string>& start,
                                  const std::optional<std::string>& end);

}  // namespace varno::python

#endif  // VARNO_PYTHON_CLIMATE_IMPORT_H_
