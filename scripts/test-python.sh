#!/usr/bin/env bash
# Builds the Python module varno (python preset: the module, the headless
# program and the climate generator it is held to, no Qt) and runs its
# tests with Debian's python3 and pytest: bit-identity with the program,
# every failure, two threads, the summaries, the examples (a process pool
# and a Dask LocalCluster). VARNO_PYTHON_BENCH=1 runs the benchmark at 10M
# hours afterwards (python/bench/compute_bench.py).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh python
jobs=$(nproc)
cmake --preset python >/dev/null
cmake --build --preset python -j"$jobs" --target varno_python varno gen_climate engine_arrays_bench
ctest --preset python -R '^python\.'
if [[ ${VARNO_PYTHON_BENCH:-0} == 1 ]]; then
  PYTHONPATH=build/python/python /usr/bin/python3 python/bench/compute_bench.py \
    --engine build/python/bench/engine_arrays_bench
fi
