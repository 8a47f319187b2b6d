#include "python/computation.h"

#include <cmath>
#include <cstddef>
#include <exception>
#include <memory>
#include <span>
#include <string>

#include "base/errors.h"
#include "engine/computation.h"
#include "model/hour_tables.h"
#include "model/model_state.h"
#include "python/arrays.h"
#include "python/caller_floating_point.h"
#include "python/failures.h"

namespace py = pybind11;

namespace varno::python {

namespace {

// The first element that is not finite: its array (null: none) and index.
struct NonFinite {
  const char* argument = nullptr;
  std::size_t index = 0;
};

NonFinite FirstNonFinite(std::span<const double> temperature, std::span<const double> humidity) {
  for (std::size_t i = 0; i < temperature.size(); ++i) {
    // The reader takes the temperature of a record before its humidity.
    if (!std::isfinite(temperature[i])) return {"temperature", i};
    if (!std::isfinite(humidity[i])) return {"humidity", i};
  }
  return {};
}

std::string ValueText(double value) {
  if (std::isnan(value)) return "nan";
  return value > 0 ? "inf" : "-inf";
}

}  // namespace

py::array_t<float> Compute(const py::handle& temperature, const py::handle& humidity) {
  const py::array_t<double> t = DoublesOf(temperature, "temperature");
  const py::array_t<double> h = DoublesOf(humidity, "humidity");
  if (t.size() != h.size()) {
    RaiseInputError("temperature has " + std::to_string(t.size()) + " values, humidity " +
                    std::to_string(h.size()));
  }
  const ClimateArrays arrays{{t.data(), static_cast<std::size_t>(t.size())},
                             {h.data(), static_cast<std::size_t>(h.size())}};
  auto state = std::make_unique<ModelState>();
  NonFinite bad;
  std::exception_ptr failure;
  const ComputationStage* failed_stage = nullptr;
  const char* unstorable = nullptr;
  {
    py::gil_scoped_release release;
    bad = FirstNonFinite(arrays.temperature, arrays.humidity);
    if (bad.argument == nullptr) {
      ModelFloatingPointScope floating_point;
      try {
        RunComputation(*state, arrays, ComputationOptions{}, &failed_stage);
      } catch (const Error& error) {
        failure = std::current_exception();
        // A value the reading could not store is the temperature when that
        // one does not fit in single precision (it is stored first).
        const int hour = error.Hour();
        if (hour > 0 && static_cast<std::size_t>(hour) <= arrays.temperature.size()) {
          const auto i = static_cast<std::size_t>(hour - 1);
          unstorable =
              std::isinf(static_cast<float>(arrays.temperature[i])) ? "temperature" : "humidity";
        }
      } catch (...) {
        failure = std::current_exception();
      }
    }
  }
  if (bad.argument != nullptr) {
    const std::span<const double> values =
        bad.argument[0] == 't' ? arrays.temperature : arrays.humidity;
    RaiseInputError(ValueText(values[bad.index]) + " is not finite", bad.argument, bad.index);
  }
  if (failure) RaiseComputationFailure(failure, failed_stage, SourceName(arrays), unstorable);
  // Only the mould index is handed out: the series go now, not with it.
  HumoOutput().swap(state->Temperature);
  HumoOutput().swap(state->RelHumidity);
  const py::ssize_t hours = state->HourCount;
  const float* rows = hours > 0 ? state->MouldIndex.RowData(1) : nullptr;
  return OwningArray(std::move(state), rows, {hours, py::ssize_t{ClassCount}});
}

}  // namespace varno::python
