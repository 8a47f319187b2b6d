// All the model's storage for one computation: the hour count, the two input
// series, the six hour tables, the decline flags and the isopleth tables.
// Each stage is handed the members it reads and the ones it fills; nothing
// else holds model data, so two states are two computations that share
// nothing.
#ifndef VARNO_MODEL_MODEL_STATE_H_
#define VARNO_MODEL_MODEL_STATE_H_

#include <cstdint>

#include "model/hour_tables.h"
#include "model/iso_tables.h"
#include "model/wet_hours.h"

namespace varno {

class ModelState {
 public:
  // Empty series and tables without cells: nothing is reserved yet.
  ModelState() = default;
  // Releases the tables' reservation, if any.
  ~ModelState();
  ModelState(const ModelState&) = delete;
  ModelState& operator=(const ModelState&) = delete;

  // Reserves the six tables at once, MaxHours x ClassCount zeros each (1.44
  // GB of address space, whose pages cost nothing until a row is written),
  // in small pages: touching a row commits 4 KiB, not 2 MiB. Raises
  // std::bad_alloc when the system refuses the address space (a ulimit -v,
  // strict overcommit). The one way a table gets its cells, on the calling
  // thread: no table is read or written before it.
  // REQUIRES: !HourTablesReserved() (raises std::logic_error otherwise).
  void ReserveHourTables();
  bool HourTablesReserved() const { return reservation_ != nullptr; }
#if defined(__EMSCRIPTEN__)
  // In the browser, where there is no mmap and every byte of the module's
  // memory once written stays committed: the tables as ordinary zeroed
  // memory, one block each, for rows 1..rows only, so that a short record
  // costs little. ReserveHourTables() there is this with MaxHours. The page
  // calls it once the record is read and its hour count known.
  // REQUIRES: as ReserveHourTables; 1 <= rows <= MaxHours.
  void ReserveHourTableRows(int rows);
#endif

  std::int32_t HourCount = 0;
  HumoOutput Temperature;  // degrees Celsius
  HumoOutput RelHumidity;  // fraction, at most 1

  // In the order the model declares them.
  HourTable HumidityRatio;
  HourTable CritHumidity;
  HourTable DryHours;
  HourTable WetHours;
  HourTable DeclineFactor;
  HourTable MouldIndex;

  DeclineFlags DeclineApplied = {};

  IsoTable IsoTemp = {};
  IsoTable IsoHumidity = {};
  ClassTable ClassHours = {};

 private:
  // The six tables' cells, one after the other (in the browser: the first
  // table's block, the others held by their tables).
  void* reservation_ = nullptr;
};

}  // namespace varno

#endif  // VARNO_MODEL_MODEL_STATE_H_
