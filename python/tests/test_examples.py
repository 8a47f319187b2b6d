"""The examples of docs/python.md: many records on a process pool and on a
Dask LocalCluster, each summary held to the program's own run."""

import importlib
import subprocess
import sys

import pytest

import varno
from conftest import SOURCE_DIR, generate_climate, program_mould_index, run_program

pandas = pytest.importorskip("pandas")
EXAMPLES = SOURCE_DIR / "python" / "examples"


@pytest.fixture
def many_records(monkeypatch):
    """The example as a module the workers, processes of their own, import
    too: they start with this process's sys.path."""
    monkeypatch.syspath_prepend(str(EXAMPLES))
    return importlib.import_module("many_records")


@pytest.fixture(scope="module")
def climates(tmp_path_factory):
    """About 20 generated climates of different lengths, and each one's
    summary from the program's Outputm.txt."""
    folder = tmp_path_factory.mktemp("climates")
    runs = tmp_path_factory.mktemp("runs")
    expected = {}
    for seed in range(1, 21):
        path = generate_climate(folder / f"site{seed:02}.txt", 8760 + 977 * seed, seed)
        m = program_mould_index(run_program(path, runs / path.stem))
        expected[path.name] = varno.summary(m, varno.read_input(path)[0])
    return folder, expected


def assert_summaries(got, expected):
    assert sorted(got) == sorted(expected)
    for name in expected:
        pandas.testing.assert_frame_equal(got[name], expected[name], check_exact=True)


def test_with_futures(climates, many_records):
    folder, expected = climates
    assert_summaries(many_records.with_futures(folder, workers=2), expected)


def test_with_dask_on_a_local_cluster(climates, many_records):
    distributed = pytest.importorskip("distributed")
    folder, expected = climates
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster:
        with distributed.Client(cluster) as client:
            assert len(client.scheduler_info()["workers"]) == 2
            assert_summaries(many_records.with_dask(folder, client), expected)


def test_plotting_m_over_time(tmp_path):
    pytest.importorskip("matplotlib")
    picture = tmp_path / "mould_index.png"
    subprocess.run([sys.executable, EXAMPLES / "plot_mould_index.py", SOURCE_DIR / "examples" / "Inputm.txt",
                    picture], check=True)
    assert picture.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
