/*
 * Copies the constant isopleth breakpoints and class durations into caller-owned tables indexed
 * from 1, reading the 0-based constants at one index lower.
 */
#include "model/iso_tables.h"

namespace varno {

namespace {

constexpr float kIsoTemp[ClassCount][IsoPoints] = {
    {-100, -5, 0, 18, 34, 100, 101, 102}, {-100, -5, 0, 14, 36, 100, 101, 102},
    {-100, -5, 0, 9, 32, 100, 101, 102},  {-100, -5, 0, 1, 26, 100, 101, 102},
    {-100, -5, 0, 3, 11, 23, 100, 101},   {-100, -5, 0, 1, 11, 26, 100, 101},
};
// Each humidity pairs with the temperature at the same position in kIsoTemp.
constexpr float kIsoHumidity[ClassCount][IsoPoints] = {
    {101, 101, 100, 100, 96.5f, 96.5f, 96.5f, 96.5f}, {101, 101, 100, 100, 95, 95, 95, 95},
    {101, 101, 100, 100, 91.5f, 91.5f, 91.5f, 91.5f}, {101, 101, 100, 100, 87, 87, 87, 87},
    {101, 101, 100, 93, 87, 83.5f, 83.5f, 83.5f},     {101, 101, 100, 94, 81, 80, 80, 80},
};

}  // namespace

void InitTables(IsoTable& IsoTemp, IsoTable& IsoHumidity, ClassTable& ClassHours) {
  for (int c = 1; c <= ClassCount; ++c) {
    for (int k = 1; k <= IsoPoints; ++k) {
      // Example: class 1, breakpoint 4 reads kIsoTemp[0][3], which is 18 degrees.
      IsoTemp[c][k] = kIsoTemp[c - 1][k - 1];
      IsoHumidity[c][k] = kIsoHumidity[c - 1][k - 1];
    }
    ClassHours[c] = kClassHours[c - 1];
  }
}

}  // namespace varno
