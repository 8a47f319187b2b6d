// What the stages share about walking the hour tables: the rows they process,
// the blocks of rows they divide at once, and the one checked division loop.
#ifndef VARNO_MODEL_ROW_BLOCKS_H_
#define VARNO_MODEL_ROW_BLOCKS_H_

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/float_faults.h"
#include "model/hour_tables.h"

namespace varno {

// The rows a stage processes: 1 to HourCount, never beyond the tables.
inline int RowsToProcess(int HourCount) { return std::min(HourCount, MaxHours); }

// Stages that divide whole blocks of rows at once (a form the compiler
// vectorises) take this many rows per block.
inline constexpr int kBlockRows = 4;
inline constexpr int kBlockCells = kBlockRows * ClassCount;

inline bool AllFinite(const float (&values)[kBlockCells]) {
  int bad = 0;
  for (const float v : values) bad |= !(std::fabs(v) <= std::numeric_limits<float>::max());
  return bad == 0;
}

// The operands of a few rows, six cells per row, class 1 first: each points
// into a table or into room the stage filled.
struct Operands {
  const float* n;
  const float* d;
};

// Stores the quotient n / d of every cell of rows hours.first..hours.last in
// `out`, as the float division gives it (which is the division in extended
// rounded to float: base/extended.h). `load(i, rows, n_room, d_room)` returns
// the operands of rows i .. i + rows - 1; it may fill the rooms (kBlockCells
// floats each) and point at them.
//
// Blocks of kBlockRows rows whose quotients are all finite are stored whole;
// from the first block with a fault on, rows go one by one and the first
// quotient that is not finite raises its fault (RaiseDivisionFault) with its
// hour. Rows before it, and classes before it in its row, keep their values.
template <class Load>
void StoreQuotients(HourTable& out, HourSpan hours, Load load) {
  int i = hours.first;
  float n_room[kBlockCells];
  float d_room[kBlockCells];
  for (; i + kBlockRows - 1 <= hours.last; i += kBlockRows) {
    const Operands o = load(i, kBlockRows, n_room, d_room);
    float q[kBlockCells];
    for (int j = 0; j < kBlockCells; ++j) q[j] = o.n[j] / o.d[j];
    if (!AllFinite(q)) break;
    std::copy(q, q + kBlockCells, out.RowData(i));
  }
  for (; i <= hours.last; ++i) {
    const Operands o = load(i, 1, n_room, d_room);
    float* row = out.RowData(i);
    for (int c = 0; c < ClassCount; ++c) {
      const float q = o.n[c] / o.d[c];
      if (!std::isfinite(q)) RaiseDivisionFault(o.n[c], o.d[c], i);
      row[c] = q;
    }
  }
}

}  // namespace varno

#endif  // VARNO_MODEL_ROW_BLOCKS_H_
