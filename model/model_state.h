// All the model's storage for one computation: the hour count, the two input
// series, MouldIndex for the whole record, the five intermediate tables for
// one block of hours at a time with what the stages carry from block to
// block, the decline flags, the critical humidities met so far and the
// isopleth tables. Each stage is handed the
// members it reads and the ones it fills; nothing else holds model data, so
// two states are two computations that share nothing.
#ifndef VARNO_MODEL_MODEL_STATE_H_
#define VARNO_MODEL_MODEL_STATE_H_

#include <cstdint>

#include "model/crit_memo.h"
#include "model/hour_tables.h"
#include "model/iso_tables.h"
#include "model/wet_hours.h"

namespace varno {

// The hours of one block: the block tables of all five stages (about 250 KB)
// stay in the second-level cache while the stages pass over them.
inline constexpr int kBlockHours = 2048;
// The rows before a block that the decline's window may read: HumidityRatio
// keeps them from the block before.
inline constexpr int kWindowRowsBefore = DeclineHours - 1;

class ModelState {
 public:
  // Empty series and tables without cells: nothing is reserved yet.
  ModelState() = default;
  // Releases the tables' reservation, if any.
  ~ModelState();
  ModelState(const ModelState&) = delete;
  ModelState& operator=(const ModelState&) = delete;

  // Reserves MouldIndex, MaxHours x ClassCount zeros (240 MB of address
  // space, whose pages cost nothing until a row is written), and the block
  // tables, at once and in small pages: touching a row commits 4 KiB, not 2
  // MiB. Raises std::bad_alloc when the system refuses the address space (a
  // ulimit -v, strict overcommit). The one way the tables get their cells, on
  // the calling thread: no table is read or written before it.
  // REQUIRES: !HourTablesReserved() (raises std::logic_error otherwise).
  void ReserveHourTables();
  bool HourTablesReserved() const { return reservation_ != nullptr; }
#if defined(__EMSCRIPTEN__)
  // In the browser, where there is no mmap and every byte of the module's
  // memory once written stays committed, the reservation comes in two
  // steps, so that a short record costs little: the block tables first,
  // then MouldIndex as ordinary zeroed memory for rows 1..rows only, once
  // the record is read and its hour count known. ReserveHourTables() there
  // is both, with MaxHours rows.
  // REQUIRES: no block tables yet (std::logic_error otherwise).
  void ReserveBlockTables();
  // REQUIRES: !HourTablesReserved(); 1 <= rows <= MaxHours. Reserves the
  // block tables too when they are not yet.
  void ReserveHourTableRows(int rows);
#endif

  // Shows the five block tables at the hours of `block` (and HumidityRatio at
  // the kWindowRowsBefore rows before them too, kept from the block before).
  // REQUIRES: the tables reserved; block.first == 1 or block.first ==
  // Block.last + 1; 0 <= block.last - block.first < kBlockHours.
  void ShowBlock(HourSpan block);

  std::int32_t HourCount = 0;
  HumoOutput Temperature;  // degrees Celsius
  HumoOutput RelHumidity;  // fraction, at most 1

  // The hours the block tables show.
  HourSpan Block = {1, 0};

  // In the order the model declares them: five block tables, and MouldIndex
  // with all MaxHours rows.
  HourTable HumidityRatio;
  HourTable CritHumidity;
  HourTable DryHours;
  HourTable WetHours;
  HourTable DeclineFactor;
  HourTable MouldIndex;

  DeclineFlags DeclineApplied = {};
  // What CountDryHours and AccumulateWetHours carry to the next block.
  DryCarry DryCarried;
  WetCarry WetCarried;
  // What ComputeCritHumidity remembers of this record's temperatures.
  CritMemo CritMemory;

  IsoTable IsoTemp = {};
  IsoTable IsoHumidity = {};
  ClassTable ClassHours = {};

 private:
  // The tables' cells (in the browser: MouldIndex's, the block tables'
  // being blocks_).
  void* reservation_ = nullptr;
  // The block tables' cells, HumidityRatio's first.
  float* blocks_ = nullptr;
};

}  // namespace varno

#endif  // VARNO_MODEL_MODEL_STATE_H_
