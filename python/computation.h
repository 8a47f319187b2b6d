// varno.compute: the engine's computation on arrays of temperature and
// humidity, the mould index handed out as an array over the model's own
// table.
#ifndef VARNO_PYTHON_COMPUTATION_H_
#define VARNO_PYTHON_COMPUTATION_H_

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

namespace varno::python {

// Turns both array-likes once into float64 arrays, checks them (one length;
// no NaN, no infinity: InputError naming the element), then, with the GIL
// released and the model's floating-point environment set for the call
// alone, runs RunComputation (engine/computation.h) on them. Returns the
// mould index as a float32 array of shape (hours, 6) that views the
// computation's MouldIndex and keeps it alive: no copy. Raises the
// failures of python/failures.h.
pybind11::array_t<float> Compute(const pybind11::handle& temperature,
                                 const pybind11::handle& humidity);

}  // namespace varno::python

#endif  // VARNO_PYTHON_COMPUTATION_H_
