// Dry-spell counting, wet-hour accumulation with decline and reset, and the
// mould index WetHours / ClassHours.
#ifndef VARNO_MODEL_WET_HOURS_H_
#define VARNO_MODEL_WET_HOURS_H_

namespace varno {

inline constexpr int DeclineHours = 168;
inline constexpr int ResetHours = 504;

void CountDryHours();
void AccumulateWetHours();
void ComputeMouldIndex();

}  // namespace varno

#endif  // VARNO_MODEL_WET_HOURS_H_
