"""read_input and write_output against the program's own files."""

import numpy as np
import pytest

import varno
from conftest import EXAMPLE, program_mould_index


def test_write_output_gives_the_programs_bytes(example_output, tmp_path):
    m = program_mould_index(example_output)
    varno.write_output(tmp_path / "Outputm.txt", m)
    assert (tmp_path / "Outputm.txt").read_bytes() == example_output


def test_write_output_of_no_hours_is_an_empty_file(tmp_path):
    path = tmp_path / "Outputm.txt"
    path.write_bytes(b"earlier, longer results\r\n")
    varno.write_output(path, np.zeros((0, 6), np.float32))
    assert path.read_bytes() == b""


def test_read_input_holds_what_the_program_stores(tmp_path):
    path = tmp_path / "climate.txt"
    path.write_bytes(
        b"2024-01-01 00:00\t20.5\t0.85\tmore\r\n"
        b"\t-0.1\t1.2\t\n"  # the humidity capped at 1, an empty stamp
        b"x\t 1e1 \t85\t\r\n"  # blanks around a number; a percentage capped
        b"y\t1e-50\t-0.1\t\r\n"
        b"\x1anever read\t1\t1\t\n"  # the end of the data
    )
    stamps, temperature, humidity = varno.read_input(path)
    assert stamps == ["2024-01-01 00:00", "", "x", "y"]
    assert temperature.dtype == np.float32 and humidity.dtype == np.float32
    np.testing.assert_array_equal(temperature, np.float32([20.5, -0.1, 10, 0]))
    np.testing.assert_array_equal(humidity, np.float32([0.85, 1, 1, -0.1]))


@pytest.mark.parametrize(
    "decimal, text, value",
    [(".", b"20.5", 20.5), (",", b"20,5", 20.5), (",", b",25", 0.25)],
)
def test_read_input_with_a_decimal_separator(tmp_path, decimal, text, value):
    path = tmp_path / "climate.txt"
    path.write_bytes(b"a\t" + text + b"\t0.5\t\n".replace(b".", decimal.encode()))
    _, temperature, _ = varno.read_input(path, decimal=decimal)
    assert temperature[0] == np.float32(value)


def test_read_input_of_an_empty_file(tmp_path):
    path = tmp_path / "climate.txt"
    path.write_bytes(b"")
    stamps, temperature, humidity = varno.read_input(str(path))
    assert stamps == [] and temperature.shape == (0,) and humidity.shape == (0,)


def test_read_input_of_the_example():
    stamps, temperature, humidity = varno.read_input(EXAMPLE)
    assert len(stamps) == len(temperature) == len(humidity) == 17520
    assert stamps[0] == "2001-01-01 00:00" and stamps[-1] == "2002-12-31 23:00"
