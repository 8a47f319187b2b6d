// Compiled with the model library's include path, this builds: the model sees
// itself and the layer below it.
#include "base/errors.h"
#include "model/wet_hours.h"
