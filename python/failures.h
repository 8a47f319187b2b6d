// The module's failures as Python exceptions, each carrying the program's
// own located message: varno.Error and below it ClimateError (a climate
// file that cannot be read, with .path, .line and .field), CapacityError
// (more hours than the model holds), ModelError (a fault of a model stage,
// with .hour and .stage; the model's faults name no class), InputError
// (arrays the model cannot take; also a ValueError, with .argument and
// .index) and OutputError (a result file that cannot be written; with
// .path and .code).
#ifndef VARNO_PYTHON_FAILURES_H_
#define VARNO_PYTHON_FAILURES_H_

#include <cstddef>
#include <exception>
#include <string>

#include <pybind11/pybind11.h>

namespace varno {
struct ComputationStage;
}  // namespace varno

namespace varno::python {

// Makes the exception types and adds them to `module`. Call once, first.
void AddFailureTypes(pybind11::module_& module);

// Raises the ClimateError, CapacityError or OutputError for `failure`, a
// failure of the program (base/errors.h, io/file_errors.h) met reading or
// writing the file at `path`, with the report the program gives for it.
// Anything else is raised as it is (pybind11 turns std::bad_alloc into
// MemoryError).
[[noreturn]] void RaiseFileFailure(const std::exception_ptr& failure, const std::string& path,
                                   bool writing);

// Raises the failure of a computation on arrays, which RunComputation
// (engine/computation.h) left at `stage` for the source it calls
// `source_name`: a fault of a model stage as ModelError, with the engine's
// report; a value the reading could not store as InputError naming its
// array (`unstorable`) and index; too many hours as CapacityError; anything
// else as it is.
[[noreturn]] void RaiseComputationFailure(const std::exception_ptr& failure,
                                          const ComputationStage* stage,
                                          const std::string& source_name, const char* unstorable);

// Raises ClimateError with an import's located `message` about the file
// at `path`, its .kind the import's word for what went wrong.
[[noreturn]] void RaiseImportFailure(const std::string& message, const std::string& path,
                                     const char* kind);

// Raises InputError with `message` about `argument` (null: both arrays) at
// `index` (npos: none).
[[noreturn]] void RaiseInputError(const std::string& message, const char* argument = nullptr,
                                  std::size_t index = std::string::npos);

}  // namespace varno::python

#endif  // VARNO_PYTHON_FAILURES_H_
