// An EPW weather file to the hourly record: eight header lines, then one row
// an hour in file order (not sorted): year, month, day, hour 1-24 (the hour
// ending then), minute, flags, and the dry-bulb temperature in °C (field 7)
// and the relative humidity in percent (field 9). 99.9 and 999 are missing
// values: gaps. A typical year, whose months come from different years,
// gives stamps without a year.
#ifndef VARNO_IO_IMPORT_EPW_IMPORT_H_
#define VARNO_IO_IMPORT_EPW_IMPORT_H_

#include <string_view>

#include "io/import/climate_import.h"

namespace varno {

// Whether the text is an EPW file: its first line starts with "LOCATION,".
bool IsEpw(std::string_view text);

// Fills `result` from the UTF-8 `text` of the file `name`; raises ImportError.
void ImportEpw(std::string_view name, std::string_view text, const ImportOptions& options,
               ImportResult& result);

}  // namespace varno

#endif  // VARNO_IO_IMPORT_EPW_IMPORT_H_
