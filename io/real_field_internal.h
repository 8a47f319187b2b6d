// The real field of an extended value, which no stored value is: for the
// tests and the fuzz target that check the digits against an exact decimal
// expansion over the whole extended range. Not for other callers.
#ifndef VARNO_IO_REAL_FIELD_INTERNAL_H_
#define VARNO_IO_REAL_FIELD_INTERNAL_H_

#include "base/extended.h"

namespace varno {

// As FormatRealField (io/real_field.h); a float widens to an extended value
// exactly, so FormatRealField(f) is FormatExtendedRealField(f).
void FormatExtendedRealField(Extended value, char* out);

}  // namespace varno

#endif  // VARNO_IO_REAL_FIELD_INTERNAL_H_
