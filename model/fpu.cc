/*
 * Sets the floating-point state the model computes in: on x86 the x87 control word first, then, on
 * every platform, round-to-nearest and cleared flags.
 */
#include "model/fpu.h"

#include <cfenv>
#if defined(__x86_64__) || defined(__i386__)
#include <fpu_control.h>
#endif

namespace varno {

void SetModelFloatingPoint() {
#if defined(__x86_64__) || defined(__i386__)
  fpu_control_t cw = _FPU_EXTENDED | _FPU_RC_NEAREST | _FPU_MASK_IM |
                     _FPU_MASK_DM | _FPU_MASK_ZM | _FPU_MASK_OM |
                     _FPU_MASK_UM | _FPU_MASK_PM;
  _FPU_SETCW(cw);
#endif
  std::fesetround(FE_TONEAREST);
  // Drops flags raised before this call, so only later operations set them.
  std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace varno
