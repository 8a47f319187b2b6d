// A delimited table (a logger's export, a simulation's table) to the hourly
// record: the layout sniffed (io/import/table_sniffer.h), the columns found
// by the header's words and units or as the user named them, each row read
// into a timed reading in degrees Celsius and fractions, the day-month order
// decided over the whole time column.
#ifndef VARNO_IO_IMPORT_TABLE_IMPORT_H_
#define VARNO_IO_IMPORT_TABLE_IMPORT_H_

#include <string_view>

#include "io/import/climate_import.h"

namespace varno {

// Fills `result` from the UTF-8 `text` of the file `name`; raises ImportError.
void ImportTable(std::string_view name, std::string_view text, const ImportOptions& options,
                 ImportResult& result);

// The hours from 1970 of an option's ISO date, or date and time; `last`
// makes a date alone its day's last hour. Raises kBadOption.
std::int64_t OptionHour(std::string_view option, std::string_view value, bool last);

}  // namespace varno

#endif  // VARNO_IO_IMPORT_TABLE_IMPORT_H_
