// NumPy arrays in and out of the module without copies: an array-like
// turned once into contiguous values of the type the core reads, and the
// core's own storage handed out as an array that keeps its owner alive.
#ifndef VARNO_PYTHON_ARRAYS_H_
#define VARNO_PYTHON_ARRAYS_H_

#include <cstddef>
#include <memory>
#include <utility>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

namespace varno::python {

// `value` as a one-dimensional, C-contiguous float64 array: the array
// itself when it is one, else NumPy's conversion of it (its own errors for
// what is not numbers). Raises InputError naming `argument` for any other
// number of dimensions.
pybind11::array_t<double> DoublesOf(const pybind11::handle& value, const char* argument);

// `value` as a C-contiguous float32 array of shape (hours, 6), the layout
// of the model's mould index table; InputError naming `argument` for any
// other shape.
pybind11::array_t<float> MouldIndexOf(const pybind11::handle& value, const char* argument);

// An array of `shape` over `data`, which `owner` holds: the array keeps
// the owner until the last view of it goes.
template <class T, class Owner>
pybind11::array_t<T> OwningArray(std::unique_ptr<Owner> owner, const T* data,
                                 std::vector<pybind11::ssize_t> shape) {
  Owner* raw = owner.release();
  pybind11::capsule keep(raw, [](void* p) { delete static_cast<Owner*>(p); });
  static const T kNone{};
  return pybind11::array_t<T>(std::move(shape), data != nullptr ? data : &kNone, keep);
}

}  // namespace varno::python

#endif  // VARNO_PYTHON_ARRAYS_H_
