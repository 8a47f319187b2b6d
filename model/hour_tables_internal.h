// For tests and benchmarks that run the pipeline more than once in one
// process. The program itself never calls it.
#ifndef VARNO_MODEL_HOUR_TABLES_INTERNAL_H_
#define VARNO_MODEL_HOUR_TABLES_INTERNAL_H_

namespace varno {

// Brings the storage of model/hour_tables.h back to its process-start state
// by zeroing the rows that were used (1 to used_rows).
void ResetModelStorage(int used_rows);

}  // namespace varno

#endif  // VARNO_MODEL_HOUR_TABLES_INTERNAL_H_
