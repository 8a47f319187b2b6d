"""varno.compute on NumPy arrays against the engine's own computation on the
same hours, measured in one run: the engine by bench/engine_arrays_bench
(RunComputation on ClimateArrays, no Python), varno.compute here, in turns.

    PYTHONPATH=build/python/python python3 python/bench/compute_bench.py \\
        --engine build/python/bench/engine_arrays_bench [--hours 10000000]

Prints the best time of each side and their ratio (the goal: at most 1.15).
"""

import argparse
import json
import os
import subprocess
import tempfile
import time

import numpy as np

import varno


def climate(hours, seed=1):
    """A damp surface's hours: a seasonal and a daily cycle with noise."""
    rng = np.random.default_rng(seed)
    h = np.arange(hours, dtype=np.float64)
    season = np.cos(2 * np.pi * (h / 8760.0 - 0.55))
    daily = np.cos(2 * np.pi * ((h % 24) - 15) / 24.0)
    temperature = 11 + 9 * season + 4 * daily + rng.normal(0, 1.5, hours)
    humidity = np.minimum(0.80 + 0.06 * season - 0.05 * daily + rng.normal(0, 0.06, hours), 1.0)
    return temperature, humidity


def engine_seconds(engine, arrays_path, repetitions):
    run = subprocess.run(
        [engine, "--benchmark_format=json", f"--benchmark_repetitions={repetitions}",
         "--benchmark_report_aggregates_only=false"],
        env={**os.environ, "VARNO_ARRAYS": arrays_path}, capture_output=True, check=True, text=True)
    runs = [b for b in json.loads(run.stdout)["benchmarks"] if b.get("run_type") == "iteration"]
    return [b["real_time"] / 1000.0 for b in runs]  # milliseconds to seconds


def compute_seconds(temperature, humidity, repetitions):
    times = []
    for _ in range(repetitions):
        start = time.perf_counter()
        m = varno.compute(temperature, humidity)
        times.append(time.perf_counter() - start)
        del m
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--engine", required=True, help="the built engine_arrays_bench")
    parser.add_argument("--hours", type=int, default=10_000_000)
    parser.add_argument("--rounds", type=int, default=3, help="turns of each side")
    args = parser.parse_args()

    temperature, humidity = climate(args.hours)
    engine, module = [], []
    with tempfile.NamedTemporaryFile(suffix=".f64") as arrays:
        arrays.write(temperature.tobytes())
        arrays.write(humidity.tobytes())
        arrays.flush()
        for _ in range(args.rounds):
            engine += engine_seconds(args.engine, arrays.name, 1)
            module += compute_seconds(temperature, humidity, 1)
    best_engine, best_module = min(engine), min(module)
    print(f"hours                    {args.hours}")
    print(f"engine (RunComputation)  best {best_engine:.3f} s of {[round(t, 3) for t in engine]}")
    print(f"varno.compute            best {best_module:.3f} s of {[round(t, 3) for t in module]}")
    print(f"ratio                    {best_module / best_engine:.3f} (goal <= 1.15)")


if __name__ == "__main__":
    main()
