// Reading a climate record handed over as values (temperature and humidity
// arrays of doubles) into the series and hour count given, with the rules
// the climate reader (io/climate_reader.h) applies to a value it has read:
// the arrays give what a file holding those values gives.
#ifndef VARNO_IO_CLIMATE_VALUES_H_
#define VARNO_IO_CLIMATE_VALUES_H_

#include <cstdint>
#include <span>

#include "io/climate_reader.h"
#include "io/input_notes.h"
#include "io/record_publication.h"
#include "model/hour_tables.h"

namespace varno {

// Stores temperature[i - 1] and humidity[i - 1] as record i: each value
// rounded once to float (EOverflow(i) beyond the float range), a value that
// is not finite refused as a file's "nan" or "inf" is (EConvertError with
// its field, 2 or 3), the notes checked, a humidity above 1 taken as 1, and
// more than MaxHours records refused (ECapacityError), the records before
// each failure stored. `progress` hears the records out of the count (as
// bytes read out of the size) at the start, every 65536 records and at the
// end; `notes` and `publication` as for ReadClimateBlocks. A value's text,
// for its note, is the shortest that reads back as the same double.
// Raises std::invalid_argument when the two arrays differ in length.
// REQUIRES: the series empty and HourCount 0 (as a new state has them).
void ReadClimateValues(std::span<const double> temperature, std::span<const double> humidity,
                       HumoOutput& Temperature, HumoOutput& RelHumidity, std::int32_t& HourCount,
                       const ReadProgress& progress = {}, InputNotes* notes = nullptr,
                       RecordPublication* publication = nullptr);

}  // namespace varno

#endif  // VARNO_IO_CLIMATE_VALUES_H_
