// Reading a climate record that is already in memory (a file handed to the
// page in the browser) into the series and hour count given, as ReadClimate
// (io/climate_reader.h) reads "Inputm.txt".
#ifndef VARNO_IO_CLIMATE_BUFFER_H_
#define VARNO_IO_CLIMATE_BUFFER_H_

#include <cstddef>
#include <cstdint>

#include "io/climate_reader.h"
#include "io/decimal_separator.h"
#include "io/input_notes.h"

namespace varno {

// The bytes of a climate file, cut by the same ClimateParser: the same
// records, the same failures with the same record numbers (EConvertError,
// EOverflow, ECapacityError of io/file_errors.h). `progress`, when given,
// hears the position at the start, every 65536 records and at the end, with
// the bytes counted in whole blocks of 1 MiB out of `size`. `notes`, when
// given, gets the notes on the record's values; `publication` as for
// ReadClimateBlocks.
// REQUIRES: the series empty and HourCount 0 (as a new state has them).
void ReadClimateBuffer(const char* data, std::size_t size, const DecimalSeparator& separator,
                       HumoOutput& Temperature, HumoOutput& RelHumidity, std::int32_t& HourCount,
                       const ReadProgress& progress = {}, InputNotes* notes = nullptr,
                       RecordPublication* publication = nullptr);

}  // namespace varno

#endif  // VARNO_IO_CLIMATE_BUFFER_H_
