/*
 * Creates varno's exception types once and raises them with attributes taken from the program's
 * failures. Each function that raises rethrows its stored exception_ptr inside a try to dispatch
 * on the C++ type, builds an instance of the matching Python type, sets its attributes and raises
 * it through error_already_set for pybind11 to hand back to Python. The types live in globals that
 * AddFailureTypes fills, so it must run before any raise. Exceptions that match no catch leave
 * these functions unchanged.
 */
#include "python/failures.h"

#include <new>
#include <string_view>
#include <utility>

#include <Python.h>

#include "base/errors.h"
#include "engine/computation.h"
#include "engine/failure_report.h"
#include "io/file_errors.h"
#include "model/hour_tables.h"

namespace py = pybind11;

namespace varno::python {

namespace {

// The types, made once and kept for the life of the process.
PyObject* error_type = nullptr;
PyObject* climate_error_type = nullptr;
PyObject* capacity_error_type = nullptr;
PyObject* model_error_type = nullptr;
PyObject* input_error_type = nullptr;
PyObject* output_error_type = nullptr;

// The name "varno.X" makes the type's module varno. The attributes are set to None on the type
// itself, so any instance reads None until Raise sets its own.
PyObject* MakeType(py::module_& module, const char* name, const char* doc, PyObject* bases,
                   std::initializer_list<const char*> attributes) {
  const std::string qualified = std::string("varno.") + name;
  PyObject* type = PyErr_NewExceptionWithDoc(qualified.c_str(), doc, bases, nullptr);
  if (type == nullptr) throw py::error_already_set();
  // Every instance has the attributes, None until a failure sets them.
  for (const char* attribute : attributes) {
    if (PyObject_SetAttrString(type, attribute, Py_None) != 0) throw py::error_already_set();
  }
  module.add_object(name, py::handle(type));
  return type;
}

using Attributes = std::initializer_list<std::pair<const char*, py::object>>;

// The instance is made by calling the type with the message. Attributes set on it shadow the
// type's None. PyErr_SetObject installs it and error_already_set carries it out to pybind11.
[[noreturn]] void Raise(PyObject* type, const std::string& message, Attributes attributes) {
  py::object instance = py::handle(type)(message);
  for (const auto& [name, value] : attributes) instance.attr(name) = value;
  PyErr_SetObject(type, instance.ptr());
  throw py::error_already_set();
}

// A value of 0 or less becomes None; it is also used for the field, where 0 means no field.
py::object HourOrNone(int hour) { return hour > 0 ? py::object(py::int_(hour)) : py::none(); }

}  // namespace

void AddFailureTypes(py::module_& module) {
  error_type = MakeType(
      module, "Error", "A failure of varno: the base of the module's own exceptions.", nullptr, {});
  climate_error_type =
      MakeType(module, "ClimateError",
               "A climate file that cannot be read, with the program's located message.\n\n"
               ".path: the file; .line: its line (the hour) where the failure is, or None for the "
               "file as a whole; .field: 2 (temperature) or 3 (humidity) for a field that is not a "
               "number, else None; .kind: for a file varno.import_climate cannot import, what "
               "is wrong with it ('unreadable', 'day_order', 'long_gap', 'bad_option'), else None.",
               error_type, {"path", "line", "field", "kind"});
  capacity_error_type =
      MakeType(module, "CapacityError",
               "More hours than the model holds (10,000,000). .path: the file, or None for arrays.",
               error_type, {"path"});
  model_error_type =
      MakeType(module, "ModelError",
               "A floating-point fault of a model stage, which never passes silently.\n\n"
               ".hour: the hour (from 1) the fault belongs to; .stage: the model stage's name "
               "(ComputeHumidityRatio, ...).",
               error_type, {"hour", "stage"});
  {
    // Deriving from both Error and ValueError lets callers catch an InputError with either.
    py::tuple bases = py::make_tuple(py::handle(error_type), py::handle(PyExc_ValueError));
    input_error_type =
        MakeType(module, "InputError",
                 "Arrays the model cannot take: of different lengths, not of one dimension, or "
                 "holding a NaN, an infinity or a value beyond single precision.\n\n"
                 ".argument: 'temperature' or 'humidity', or None for both; .index: the element "
                 "(from 0), or None.",
                 bases.ptr(), {"argument", "index"});
  }
  output_error_type =
      MakeType(module, "OutputError",
               "A result file that cannot be written, with the program's message.\n\n"
               ".path: the file; .code: the program's input/output error code (5: access denied, "
               "32: held by another program, 112: disk full, or the system's error number).",
               error_type, {"path", "code"});
}

void RaiseFileFailure(const std::exception_ptr& failure, const std::string& path, bool writing) {
  try {
    std::rethrow_exception(failure);
  } catch (const ECapacityError&) {
    // The reader names the program's own file; this one is `path`.
    Raise(capacity_error_type, ECapacityError(path).Message(), {{"path", py::str(path)}});
  } catch (const Error& error) {
    const std::string message = LocatedReport(path, error);
    // For writing, .code comes from an EInOutError and is None for any other Error; reading never
    // reaches OutputError.
    if (writing) {
      const auto* in_out = dynamic_cast<const EInOutError*>(&error);
      Raise(output_error_type, message,
            {{"path", py::str(path)},
             {"code", in_out != nullptr ? py::object(py::int_(in_out->ErrorCode())) : py::none()}});
    }
    const auto* convert = dynamic_cast<const EConvertError*>(&error);
    // Only an EConvertError gives a field; 0 otherwise, which HourOrNone turns into None.
    const int field = convert != nullptr ? convert->Field() : 0;
    Raise(climate_error_type, message,
          {{"path", py::str(path)},
           {"line", HourOrNone(error.Hour())},
           {"field", HourOrNone(field)}});
  }
}

void RaiseComputationFailure(const std::exception_ptr& failure, const ComputationStage* stage,
                             const std::string& source_name, const char* unstorable) {
  try {
    std::rethrow_exception(failure);
  } catch (const ECapacityError&) {
    // The reader's names the program's own file.
    Raise(capacity_error_type, ECapacityError(source_name).Message(), {});
  } catch (const Error& error) {
    const int hour = error.Hour();
    // The order decides the type: a fault while a stage is computing is ModelError; otherwise,
    // with an hour and a named array, InputError; otherwise the base Error, all with the engine's
    // report.
    if (stage != nullptr && stage->phase == ComputationPhase::kComputing) {
      Raise(model_error_type, FailureReport(error, stage, source_name),
            {{"hour", HourOrNone(hour)}, {"stage", py::str(stage->name)}});
    }
    if (hour > 0 && unstorable != nullptr) {
      RaiseInputError(error.Message(), unstorable, static_cast<std::size_t>(hour - 1));
    }
    Raise(error_type, FailureReport(error, stage, source_name), {});
  }
}

void RaiseImportFailure(const std::string& message, const std::string& path, const char* kind) {
  Raise(climate_error_type, message, {{"path", py::str(path)}, {"kind", py::str(kind)}});
}

void RaiseInputError(const std::string& message, const char* argument, std::size_t index) {
  std::string text;
  if (argument != nullptr) {
    text = argument;
    if (index != std::string::npos) text += "[" + std::to_string(index) + "]";
    text += ": ";
  }
  Raise(input_error_type, text + message,
        {{"argument", argument != nullptr ? py::object(py::str(argument)) : py::none()},
         {"index", index != std::string::npos ? py::object(py::int_(index)) : py::none()}});
}

}  // namespace varno::python
