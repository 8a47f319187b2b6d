// Compiled with the model library's include path, this must not build: the
// model knows no file, so io/ is not on that path.
#include "io/climate_reader.h"
