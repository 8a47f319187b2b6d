#include "model/crit_humidity.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>

#include "base/errors.h"
#include "base/extended.h"
#include "model/crit_humidity_internal.h"
#include "model/crit_memo.h"
#include "model/hour_tables.h"
#include "model/iso_tables.h"
#include "model/row_blocks.h"

namespace varno {

namespace {

// One class's row of IsoTemp and IsoHumidity, copied once per stage, with
// each breakpoint's humidity / 100 as the stage stores it.
struct Isopleth {
  float temp[IsoPoints + 1];
  float hum[IsoPoints + 1];
  float level[IsoPoints + 1];  // hum[k] / 100 in extended, rounded to float
};

Isopleth LoadIsopleth(const IsoTable& IsoTemp, const IsoTable& IsoHumidity, int c) {
  Isopleth iso{};
  for (int k = 1; k <= IsoPoints; ++k) {
    iso.temp[k] = IsoTemp[c][k];
    iso.hum[k] = IsoHumidity[c][k];
    iso.level[k] = static_cast<float>(static_cast<Extended>(iso.hum[k]) / Extended(100));
  }
  return iso;
}

// The isopleth of one class at temperature t: breakpoint search, segment
// fraction, interpolation, store. The fraction and the interpolation are
// carried in x87 extended precision (Extended), r rounded to double in
// between and the value rounded once to float at the end.
//
// kLiteral = false skips the interpolation on a flat segment (equal humidity
// at both ends), which gives the same bits: r is finite and in (-1, 0], so the
// step times r is +-0, adding the upper humidity gives that humidity exactly,
// and dividing by 100 is the computation that `level` holds.
template <bool kLiteral>
inline IsoplethPoint Interpolate(const Isopleth& iso, float t) {
  int k = 1;
  while (k < IsoPoints && t > iso.temp[k]) ++k;
  // Below -100 °C and at it: the first breakpoint's value.
  if (k == 1) return {1, 0.0, iso.level[1]};
  // Above the row's last breakpoint: its plateau, extrapolated flat.
  if (t > iso.temp[IsoPoints]) return {k, 0.0, iso.level[IsoPoints]};

  const Extended step = static_cast<Extended>(iso.hum[k]) - static_cast<Extended>(iso.hum[k - 1]);
  if (!kLiteral && step == Extended(0)) return {k, 0.0, iso.level[k]};
  const auto upper = static_cast<Extended>(iso.temp[k]);
  const Extended width = upper - static_cast<Extended>(iso.temp[k - 1]);  // exact, at least 1
  const double r = static_cast<double>((static_cast<Extended>(t) - upper) / width);
  const Extended value =
      (step * static_cast<Extended>(r) + static_cast<Extended>(iso.hum[k])) / Extended(100);
  return {k, r, static_cast<float>(value)};
}

}  // namespace

IsoplethPoint InterpolateIsopleth(const IsoTable& IsoTemp, const IsoTable& IsoHumidity, int c,
                                  float temperature) {
  assert(c >= 1 && c <= ClassCount);
  return Interpolate<true>(LoadIsopleth(IsoTemp, IsoHumidity, c), temperature);
}

void ComputeCritHumidity(const HumoOutput& Temperature, const IsoTable& IsoTemp,
                         const IsoTable& IsoHumidity, int HourCount, HourTable& CritHumidity) {
  const auto memo = std::make_unique<CritMemo>();
  ComputeCritHumidity(Temperature, IsoTemp, IsoHumidity, HourSpan{1, RowsToProcess(HourCount)},
                      *memo, CritHumidity);
}

void ComputeCritHumidity(const HumoOutput& Temperature, const IsoTable& IsoTemp,
                         const IsoTable& IsoHumidity, HourSpan hours, CritMemo& memo,
                         HourTable& CritHumidity) {
  if (hours.last < hours.first) return;
  assert(hours.first >= 1 && hours.last <= MaxHours);
  // The room, not the size: a block may be computed while the reader
  // appends later hours (whose size it changes, never the room it stays in).
  assert(Temperature.capacity() > static_cast<std::size_t>(hours.last));
  Isopleth iso[ClassCount];
  for (int c = 1; c <= ClassCount; ++c) iso[c - 1] = LoadIsopleth(IsoTemp, IsoHumidity, c);

  // The memo lasts from the record's first block to its last: every block
  // of one record interpolates in the same isopleths.
  if (hours.first == 1) memo.Clear();
  const float* temperature = Temperature.data();
  for (int i = hours.first; i <= hours.last; ++i) {
    const float t = temperature[i];
    // The search compares t with the breakpoints: a NaN there is an invalid
    // operation. Every finite (or infinite) t gives a value in [0.8, 1.01].
    if (std::isnan(t)) throw EInvalidOp(i);
    float* row = CritHumidity.RowData(i);
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(t);
    if (const float* known = memo.Find(bits)) {
      std::copy(known, known + ClassCount, row);
      continue;
    }
    for (int c = 0; c < ClassCount; ++c) row[c] = Interpolate<false>(iso[c], t).crit;
    memo.Put(bits, row);
  }
}

void ComputeHumidityRatio(const HumoOutput& RelHumidity, const HourTable& CritHumidity,
                          int HourCount, HourTable& HumidityRatio) {
  ComputeHumidityRatio(RelHumidity, CritHumidity, HourSpan{1, RowsToProcess(HourCount)},
                       HumidityRatio);
}

void ComputeHumidityRatio(const HumoOutput& RelHumidity, const HourTable& CritHumidity,
                          HourSpan hours, HourTable& HumidityRatio) {
  if (hours.last < hours.first) return;
  assert(RelHumidity.capacity() > static_cast<std::size_t>(hours.last));  // as above
  const float* humidity = RelHumidity.data();
  // The model divides in extended and rounds to float; the float division
  // gives the same bits (base/extended.h).
  StoreQuotients(HumidityRatio, hours,
                 [humidity, &CritHumidity](int i, int rows, float* n_room, float*) {
                   for (int row = 0; row < rows; ++row) {
                     std::fill_n(n_room + row * ClassCount, ClassCount, humidity[i + row]);
                   }
                   return Operands{n_room, CritHumidity.RowData(i)};
                 });
}

}  // namespace varno
