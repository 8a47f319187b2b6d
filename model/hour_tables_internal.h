// For tests and benchmarks that run the pipeline more than once in one
// process, and for the page in the browser, which computes once per file
// it is given. The program itself never calls them.
#ifndef VARNO_MODEL_HOUR_TABLES_INTERNAL_H_
#define VARNO_MODEL_HOUR_TABLES_INTERNAL_H_

namespace varno {

// Brings the storage of model/hour_tables.h back to its process-start state
// by zeroing the rows that were used (1 to used_rows).
void ResetModelStorage(int used_rows);

#if defined(__EMSCRIPTEN__)
// In the browser, where there is no mmap and every byte of the module's
// memory that is written stays committed: makes each table ordinary zeroed
// memory for `rows` rows (1..rows), dropping what it held. The page calls it
// once the record is read and its hour count known, so a short record costs
// little; ReserveHourTables there gives MaxHours rows. Raises
// std::bad_alloc when the memory cannot be had.
void SizeHourTables(int rows);
#endif

}  // namespace varno

#endif  // VARNO_MODEL_HOUR_TABLES_INTERNAL_H_
