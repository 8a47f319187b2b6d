/*
 * Converts Python values into the contiguous NumPy arrays the core reads. It checks their
 * dimensions and raises InputError quoting the actual shape when they do not fit.
 */
#include "python/arrays.h"

#include <string>

#include "model/hour_tables.h"
#include "python/failures.h"

namespace py = pybind11;

namespace varno::python {

namespace {

py::object NumPy() { return py::module_::import("numpy"); }

std::string Shape(const py::array& array) {
  std::string text = "(";
  for (py::ssize_t i = 0; i < array.ndim(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(array.shape(i));
  }
  // Shapes print as Python tuples, so a one-dimensional shape keeps its trailing comma, as in
  // (5,).
  return text + (array.ndim() == 1 ? ",)" : ")");
}

}  // namespace

py::array_t<double> DoublesOf(const py::handle& value, const char* argument) {
  const py::object numpy = NumPy();
  py::array array = numpy.attr("asarray")(value, py::arg("dtype") = numpy.attr("float64"));
  // The check runs on asarray's result, so a nested list of the wrong depth fails here with its
  // shape.
  if (array.ndim() != 1) {
    RaiseInputError("expected one dimension, got shape " + Shape(array), argument);
  }
  // ascontiguousarray hands back the same array when it is already C-contiguous, so no copy is
  // made then.
  return py::array_t<double, py::array::c_style>::ensure(numpy.attr("ascontiguousarray")(array));
}

py::array_t<float> MouldIndexOf(const py::handle& value, const char* argument) {
  const py::object numpy = NumPy();
  py::array array = numpy.attr("asarray")(value, py::arg("dtype") = numpy.attr("float32"));
  // Each row must hold exactly ClassCount values.
  if (array.ndim() != 2 || array.shape(1) != ClassCount) {
    RaiseInputError(
        "expected shape (hours, " + std::to_string(ClassCount) + "), got " + Shape(array),
        argument);
  }
  return py::array_t<float, py::array::c_style>::ensure(numpy.attr("ascontiguousarray")(array));
}

}  // namespace varno::python
