"""What the module's tests share: the program the results are held to, and
generated climates.

The test command (ctest's python.pytest, scripts/test-python.sh) sets
VARNO_PROGRAM to the headless program and VARNO_GEN_CLIMATE to the climate
generator of the same build, and puts the built package on PYTHONPATH.
"""

import os
import pathlib
import shutil
import subprocess

import numpy as np
import pytest


def _tool(name):
    path = os.environ.get(name)
    if not path:
        pytest.fail(f"{name} is not set: run the tests through ctest or scripts/test-python.sh")
    return path


SOURCE_DIR = pathlib.Path(os.environ.get("VARNO_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
EXAMPLE = SOURCE_DIR / "examples" / "Inputm.txt"


def run_program(climate: pathlib.Path, folder: pathlib.Path) -> bytes:
    """The bytes of Outputm.txt that the program writes for `climate`, run
    without a display and with a full stop as the decimal separator in
    `folder`."""
    folder.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(climate, folder / "Inputm.txt")
    env = {"PATH": "/usr/bin:/bin", "HOME": str(folder), "LC_ALL": "C"}
    run = subprocess.run([_tool("VARNO_PROGRAM")], cwd=folder, env=env, capture_output=True)
    assert run.returncode == 0, run.stderr.decode()
    return (folder / "Outputm.txt").read_bytes()


def program_mould_index(output: bytes) -> np.ndarray:
    """The mould index of Outputm.txt's lines: 15 significant digits name one
    single-precision value each."""
    lines = output.decode("ascii").splitlines()
    rows = [line.split()[1:] for line in lines]
    return np.array(rows, dtype=np.float64).astype(np.float32).reshape(len(lines), 6)


def generate_climate(path: pathlib.Path, hours: int, seed: int = 1) -> pathlib.Path:
    """A synthetic climate of `hours` hours (examples/gen_climate.cc)."""
    with open(path, "wb") as out:
        subprocess.run([_tool("VARNO_GEN_CLIMATE"), str(hours), str(seed)], stdout=out, check=True)
    return path


@pytest.fixture(scope="session")
def example_output(tmp_path_factory):
    return run_program(EXAMPLE, tmp_path_factory.mktemp("example"))
