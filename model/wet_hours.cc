#include "model/wet_hours.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "base/errors.h"
#include "base/extended.h"
#include "model/hour_tables.h"
#include "model/iso_tables.h"
#include "model/row_blocks.h"

// The loops over the six classes are unrolled so that the state stays in
// registers. Without optimisation GCC ignores the request, with a warning.
#if defined(__OPTIMIZE__)
#define VARNO_UNROLL_CLASSES _Pragma("GCC unroll 6")
#else
#define VARNO_UNROLL_CLASSES
#endif

namespace varno {

namespace {

// The model is defined class by class for CountDryHours and
// AccumulateWetHours. Here both walk the rows once in storage order and carry
// the six classes side by side; the classes share no state, so every stored
// value is the same. Only a fault shows the order: class by class, the first
// fault raised is that of the lowest class that has one. So a class that
// faults stops, and with it every class above it (a class-by-class pass would
// never reach them); the classes below go on, and the fault of the lowest
// faulting class is raised at the end. (The rows that the stopped classes
// above it got before the fault are the only stored difference, and nothing
// reads the tables after a failed start-up.)
class ClassFaults {
 public:
  explicit ClassFaults(ClassFault& fault) : fault_(fault) {}

  // Classes 0 .. Running() - 1 (0-based) are still computed.
  int Running() const { return fault_.running; }
  // The class whose fault will be raised, or ClassCount when none.
  int FaultClass() const { return fault_.running; }

  // REQUIRES: c < Running().
  void Invalid(int c, int hour) { Record(c, hour, false); }
  void Overflow(int c, int hour) { Record(c, hour, true); }
  void Result(int c, int hour, float value) { Record(c, hour, !std::isnan(value)); }

  void RaiseIfAny() const {
    if (fault_.running == ClassCount) return;
    if (fault_.overflow) throw EOverflow(fault_.hour);
    throw EInvalidOp(fault_.hour);
  }

 private:
  void Record(int c, int hour, bool overflow) {
    assert(c < fault_.running);
    fault_.running = c;
    fault_.hour = hour;
    fault_.overflow = overflow;
  }

  ClassFault& fault_;
};

void ZeroRow1(HourTable& table) {
  float* row = table.RowData(1);
  std::fill(row, row + ClassCount, 0.0f);
}

// The decline factor of AccumulateWetHours: the mean of HumidityRatio over
// the 168 hours ending at hour i, class c (1-based), as a float. Carried as
// the model defines it: each addition in extended precision, the sum rounded
// to double after it (not a double addition: for double results the double
// rounding is not innocuous, see base/extended.h), rows in ascending order;
// then the sum divided by 168 in extended and rounded to float.
float WindowMean(const HourTable& HumidityRatio, int i, int c) {
  const int first = i - DeclineHours + 1;
  assert(first >= 1);
  double sum = 0;
  for (int k = first; k <= i; ++k) {
    sum = static_cast<double>(static_cast<Extended>(sum) +
                              static_cast<Extended>(HumidityRatio[k][c]));
  }
  return static_cast<float>(static_cast<Extended>(sum) / static_cast<Extended>(DeclineHours));
}

// The per-class steps are inlined into two loops per stage: one over all
// six classes, unrolled so that the state stays in registers, until the
// first fault; then one over the classes below the lowest faulting class.

// One hour i of class c (0-based) of CountDryHours: dry = DryHours[i - 1][c]
// in, DryHours[i][c] out. False on a fault (a NaN ratio, whose comparison
// is an invalid operation), with nothing stored.
[[gnu::always_inline]] inline bool DryStep(int i, int c, float x, float& dry, float* out,
                                           ClassFaults& faults) {
  if (x >= 1) {
    dry = 0;
  } else if (x < 1) {
    dry += 1;  // a whole number below 2^24: exact
  } else {
    faults.Invalid(c, i);
    return false;
  }
  out[c] = dry;
  return true;
}

// What the decline reads and writes besides the counts.
struct DeclineTables {
  const HourTable& HumidityRatio;
  HourTable& DeclineFactor;
  WetCarry& carry;  // where the cells written are listed
};

// The count and flag of one class after the reset and the decline, and
// whether they went without a fault.
struct Declined {
  float w;
  bool applied;
  bool ok;
};

// The reset and the decline of hour i, class c (0-based), for a count w > 0 and a dry
// count above 168 at which one of them does something. On a fault, which is
// recorded, w is the count as it stood before the failed operation.
Declined ResetAndDecline(const DeclineTables& tables, int i, int c, float dry, float w,
                         bool applied, ClassFaults& faults) {
  if (dry > ResetHours) {  // the reset
    w = 0;
    applied = false;
  }
  if (applied) return {w, applied, true};
  const float f = WindowMean(tables.HumidityRatio, i, c + 1);  // the decline
  if (!std::isfinite(f)) {
    faults.Result(c, i, f);
    return {w, applied, false};
  }
  float& cell = tables.DeclineFactor[i][c + 1];
  cell = f;
  WetCarry& carry = tables.carry;
  if (carry.declines < WetCarry::kMostDeclines) carry.declined[carry.declines] = &cell;
  if (carry.declines <= WetCarry::kMostDeclines) ++carry.declines;
  // The product of two floats is exact in extended, so this is rounded
  // once, as the float product is (base/extended.h).
  const float declined = w * f;
  if (!std::isfinite(declined)) {
    faults.Overflow(c, i);
    return {w, applied, false};
  }
  return {declined, true, true};
}

// One hour i of class c (0-based) of AccumulateWetHours, the wet hour, the
// gate, the reset and the decline:
// wet = WetHours[i - 1][c] in, WetHours[i][c] out; applied is
// DeclineApplied[c]. False on a fault, with WetHours[i][c] as the operations
// before it left it (nothing stored for a NaN ratio, whose comparison is
// the fault).
[[gnu::always_inline]] inline bool WetStep(const DeclineTables& tables, int i, int c, float x,
                                           float dry, float& wet, bool& applied, float* out,
                                           ClassFaults& faults) {
  float w = wet;
  // The wet hour. w + 1 in extended rounded to float is the float sum
  // (base/extended.h); it cannot overflow.
  if (x >= 1) {
    w += 1;
    applied = false;
  } else if (!(x < 1)) {
    faults.Invalid(c, i);
    return false;
  }
  // The gate w > 0. Past it, the reset needs a dry count above 504
  // and the decline one above 168 with the flag False; at every other hour
  // neither does anything.
  bool ok = true;
  if (dry > DeclineHours && w > 0 && (!applied || dry > ResetHours)) {
    const Declined d = ResetAndDecline(tables, i, c, dry, w, applied, faults);
    w = d.w;
    applied = d.applied;
    ok = d.ok;
  }
  out[c] = w;
  wet = w;
  return ok;
}

}  // namespace

void CountDryHours(const HourTable& HumidityRatio, int HourCount, HourTable& DryHours) {
  DryCarry carry;
  CountDryHours(HumidityRatio, HourSpan{1, RowsToProcess(HourCount)}, carry, DryHours);
}

void CountDryHours(const HourTable& HumidityRatio, HourSpan hours, DryCarry& carry,
                   HourTable& DryHours) {
  if (hours.first == 1) {
    carry = DryCarry();
    ZeroRow1(DryHours);
  }
  ClassFaults faults(carry.fault);
  float dry[ClassCount];  // DryHours[i - 1][c]
  std::copy(std::begin(carry.dry), std::end(carry.dry), dry);
  int i = std::max(hours.first, 2);
  if (faults.Running() == ClassCount) {
    for (bool ok = true; ok && i <= hours.last; ++i) {
      const float* ratio = HumidityRatio.RowData(i);
      float* out = DryHours.RowData(i);
      VARNO_UNROLL_CLASSES
      for (int c = 0; c < ClassCount && ok; ++c) ok = DryStep(i, c, ratio[c], dry[c], out, faults);
    }
  }
  float later[ClassCount];
  std::copy(std::begin(dry), std::end(dry), later);
  for (; i <= hours.last && faults.Running() > 0; ++i) {
    const float* ratio = HumidityRatio.RowData(i);
    float* out = DryHours.RowData(i);
    for (int c = 0; c < faults.Running(); ++c) {
      if (!DryStep(i, c, ratio[c], later[c], out, faults)) break;
    }
  }
  std::copy(std::begin(later), std::end(later), carry.dry);
  faults.RaiseIfAny();
}

void AccumulateWetHours(const HourTable& HumidityRatio, const HourTable& DryHours, int HourCount,
                        HourTable& WetHours, HourTable& DeclineFactor,
                        DeclineFlags& DeclineApplied) {
  WetCarry carry;
  AccumulateWetHours(HumidityRatio, DryHours, HourSpan{1, RowsToProcess(HourCount)}, carry,
                     WetHours, DeclineFactor, DeclineApplied);
}

void AccumulateWetHours(const HourTable& HumidityRatio, const HourTable& DryHours, HourSpan hours,
                        WetCarry& carry, HourTable& WetHours, HourTable& DeclineFactor,
                        DeclineFlags& DeclineApplied) {
  // The factors of the block before, in a block table shown anew.
  if (carry.declines > WetCarry::kMostDeclines) {
    for (int i = DeclineFactor.FirstRow(); i <= DeclineFactor.LastRow(); ++i) {
      std::fill_n(DeclineFactor.RowData(i), ClassCount, 0.0f);
    }
  } else {
    for (int k = 0; k < carry.declines; ++k) *carry.declined[k] = 0;
  }
  carry.declines = 0;
  if (hours.first == 1) {
    carry = WetCarry();
    std::fill(std::begin(DeclineApplied), std::end(DeclineApplied), false);
    ZeroRow1(WetHours);
  }
  const DeclineTables tables{HumidityRatio, DeclineFactor, carry};
  ClassFaults faults(carry.fault);
  float wet[ClassCount];     // WetHours[i - 1][c]
  bool applied[ClassCount];  // DeclineApplied[c]
  std::copy(std::begin(carry.wet), std::end(carry.wet), wet);
  std::copy(std::begin(carry.applied), std::end(carry.applied), applied);
  int i = std::max(hours.first, 2);
  if (faults.Running() == ClassCount) {
    for (bool ok = true; ok && i <= hours.last; ++i) {
      const float* ratio = HumidityRatio.RowData(i);
      const float* dry = DryHours.RowData(i);
      float* out = WetHours.RowData(i);
      VARNO_UNROLL_CLASSES
      for (int c = 0; c < ClassCount && ok; ++c) {
        ok = WetStep(tables, i, c, ratio[c], dry[c], wet[c], applied[c], out, faults);
      }
    }
  }
  float later_wet[ClassCount];
  bool later_applied[ClassCount];
  std::copy(std::begin(wet), std::end(wet), later_wet);
  std::copy(std::begin(applied), std::end(applied), later_applied);
  for (; i <= hours.last && faults.Running() > 0; ++i) {
    const float* ratio = HumidityRatio.RowData(i);
    const float* dry = DryHours.RowData(i);
    float* out = WetHours.RowData(i);
    for (int c = 0; c < faults.Running(); ++c) {
      if (!WetStep(tables, i, c, ratio[c], dry[c], later_wet[c], later_applied[c], out, faults)) {
        break;
      }
    }
  }
  std::copy(std::begin(later_wet), std::end(later_wet), carry.wet);
  std::copy(std::begin(later_applied), std::end(later_applied), carry.applied);
  // The flags as the class-by-class order leaves them: classes above a
  // faulting one are never reached there and keep the False they start with.
  for (int c = 0; c < ClassCount; ++c) {
    DeclineApplied[c + 1] = c <= faults.FaultClass() && later_applied[c];
  }
  faults.RaiseIfAny();
}

void ComputeMouldIndex(const HourTable& WetHours, const ClassTable& ClassHours, int HourCount,
                       HourTable& MouldIndex) {
  ComputeMouldIndex(WetHours, ClassHours, HourSpan{1, RowsToProcess(HourCount)}, MouldIndex);
}

void ComputeMouldIndex(const HourTable& WetHours, const ClassTable& ClassHours, HourSpan hours,
                       HourTable& MouldIndex) {
  if (hours.last < hours.first) return;
  // The divisors as floats: exact, every class duration being below 2^24.
  // The model divides in extended and rounds to float; the float division
  // gives the same bits (base/extended.h).
  float divisor[kBlockCells];
  for (int j = 0; j < kBlockCells; ++j) {
    const std::int32_t d = ClassHours[j % ClassCount + 1];
    assert(d >= -(1 << 24) && d <= (1 << 24));
    divisor[j] = static_cast<float>(d);
  }
  StoreQuotients(MouldIndex, hours, [&divisor, &WetHours](int i, int, float*, float*) {
    return Operands{WetHours.RowData(i), divisor};
  });
}

}  // namespace varno
