// The caller's floating-point environment around a call into the model: the
// model needs its own (base/fpu.h), and the Python process that called gets
// back exactly what it had, the x87 control word and status, the SSE
// control and status register, the rounding mode and the exception flags.
#ifndef VARNO_PYTHON_CALLER_FLOATING_POINT_H_
#define VARNO_PYTHON_CALLER_FLOATING_POINT_H_

#include <cfenv>

#include "base/fpu.h"

namespace varno::python {

// Saves the calling thread's environment, then sets the model's; the
// destructor puts the saved one back, on return and on a failure alike.
class ModelFloatingPointScope {
 public:
  ModelFloatingPointScope() {
    std::fegetenv(&caller_);
    SetModelFloatingPoint();
  }
  ~ModelFloatingPointScope() { std::fesetenv(&caller_); }
  ModelFloatingPointScope(const ModelFloatingPointScope&) = delete;
  ModelFloatingPointScope& operator=(const ModelFloatingPointScope&) = delete;

 private:
  std::fenv_t caller_;
};

}  // namespace varno::python

#endif  // VARNO_PYTHON_CALLER_FLOATING_POINT_H_
