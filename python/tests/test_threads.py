"""Two threads computing at once, each with the results it has alone, with
the GIL released while the model computes."""

import threading

import numpy as np

import varno
from conftest import generate_climate


def test_two_threads_at_once_give_what_each_gives_alone(tmp_path):
    climates = [varno.read_input(generate_climate(tmp_path / f"c{seed}.txt", 300_000, seed))[1:]
                for seed in (3, 4)]
    alone = [varno.compute(*c) for c in climates]
    results = [None, None]
    start = threading.Barrier(2)

    def run(k):
        start.wait()
        results[k] = varno.compute(*climates[k])

    threads = [threading.Thread(target=run, args=(k,)) for k in range(2)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for k in range(2):
        assert np.array_equal(results[k].view(np.uint32), alone[k].view(np.uint32))


def test_python_runs_while_the_model_computes():
    # Held through the computation, the GIL would keep this thread from its
    # fixed amount of work until the computation was over.
    hours = 5_000_000
    temperature, humidity = np.full(hours, 15.0), np.full(hours, 0.9)
    entered, done = threading.Event(), threading.Event()

    def run():
        entered.set()
        varno.compute(temperature, humidity)
        done.set()

    worker = threading.Thread(target=run)
    worker.start()
    entered.wait()
    total = 0
    for step in range(100_000):
        total += step
    still_computing = not done.is_set()
    worker.join()
    assert still_computing
