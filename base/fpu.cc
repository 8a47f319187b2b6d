#include "base/fpu.h"

#include <cfenv>

#if defined(__x86_64__) || defined(__i386__)
#include <fpu_control.h>
#endif

namespace varno {

void SetModelFloatingPoint() {
#if defined(__x86_64__) || defined(__i386__)
  // The x87 unit computes the model's extended values on the hardware path;
  // on the software path it is set all the same, for whatever long double
  // arithmetic the program's tests compare with.
  fpu_control_t cw = _FPU_EXTENDED | _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_DM | _FPU_MASK_ZM |
                     _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;
  _FPU_SETCW(cw);
#endif
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace varno
