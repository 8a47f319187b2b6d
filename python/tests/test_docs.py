"""Every example of docs/python.md runs as written: its Python blocks, in
order, as one session in a folder holding Inputm.txt and climates/."""

import re
import shutil
import subprocess
import sys

import pytest

from conftest import EXAMPLE, SOURCE_DIR, generate_climate


def test_the_examples_of_docs_python_md(tmp_path):
    pytest.importorskip("pandas")
    pytest.importorskip("distributed")
    text = (SOURCE_DIR / "docs" / "python.md").read_text()
    blocks = re.findall(r"```python\n(.*?)```", text, re.S)
    assert len(blocks) >= 5
    shutil.copyfile(EXAMPLE, tmp_path / "Inputm.txt")
    (tmp_path / "climates").mkdir()
    for seed in (1, 2, 3):
        generate_climate(tmp_path / "climates" / f"site{seed}.txt", 9000, seed)
    # As typed into an interpreter: from standard input.
    run = subprocess.run([sys.executable, "-"], input="\n".join(blocks), text=True,
                         cwd=tmp_path, capture_output=True, timeout=600)
    assert run.returncode == 0, run.stderr
    assert "temperature[1]: nan is not finite" in run.stdout
    assert "climate arrays:2: Floating point overflow 2 ComputeHumidityRatio" in run.stdout
    assert (tmp_path / "Outputm.txt").stat().st_size > 0
    assert re.search(r"^site3\.txt \d+$", run.stdout, re.M)
    assert "2024-03-15 06:00 semicolon comma" in run.stdout
