"""Every kind of failure, as an exception of its own with the program's
located message."""

import os

import numpy as np
import pytest

import varno


def write(tmp_path, data: bytes):
    path = tmp_path / "climate.txt"
    path.write_bytes(data)
    return path


@pytest.mark.parametrize(
    "data, message, line, field",
    [
        (b"a\t1\t0.5\t\nb\tx\t0.5\t\n", ":2: field 2: 'x' is not a valid floating point value", 2, 2),
        (
            b"a\t1\t0,5\t\n",
            ":1: field 3: '0,5' is not a valid floating point value "
            "(the decimal separator here is '.')",
            1,
            3,
        ),
        (b"a\t1\t0.5\t\n\n", ":2: field 2: '' is not a valid floating point value", 2, 2),
        (b"a\t1\t0.5\t\nb\t1e39\t0.5\t\n", ":2: Floating point overflow", 2, None),
    ],
)
def test_a_field_the_reader_refuses(tmp_path, data, message, line, field):
    path = write(tmp_path, data)
    with pytest.raises(varno.ClimateError) as caught:
        varno.read_input(path)
    assert str(caught.value).startswith(str(path) + message)
    assert caught.value.path == str(path)
    assert (caught.value.line, caught.value.field) == (line, field)


@pytest.mark.parametrize(
    "make, message",
    [
        (lambda p: None, "The specified file was not found"),
        (lambda p: p.mkdir(), "File access denied"),
    ],
)
def test_a_file_the_reader_cannot_open(tmp_path, make, message):
    path = tmp_path / "climate.txt"
    make(path)
    with pytest.raises(varno.ClimateError) as caught:
        varno.read_input(path)
    assert str(caught.value) == f"{path}: {message}"
    assert (caught.value.line, caught.value.field) == (None, None)


def test_more_hours_than_the_model_holds_in_a_file(tmp_path):
    path = write(tmp_path, b"\t0\t0\t\n" * (varno.MAX_HOURS + 1))
    with pytest.raises(varno.CapacityError) as caught:
        varno.read_input(path)
    assert str(caught.value) == f"{path} holds more than 10000000 hourly records"
    assert caught.value.path == str(path)


def test_a_result_file_that_cannot_be_written(tmp_path):
    m = np.zeros((2, 6), np.float32)
    (tmp_path / "folder").mkdir()
    read_only = tmp_path / "read-only.txt"
    read_only.write_bytes(b"kept")
    read_only.chmod(0o444)
    for path, message, code in [
        (tmp_path / "folder", "File access denied", 5),
        (tmp_path / "missing" / "Outputm.txt", "The specified file was not found", 2),
        (read_only, "File access denied", 5),
    ]:
        with pytest.raises(varno.OutputError) as caught:
            varno.write_output(path, m)
        assert str(caught.value) == f"{path}: {message}"
        assert (caught.value.path, caught.value.code) == (str(path), code)
    assert read_only.read_bytes() == b"kept"


@pytest.mark.parametrize("m", [np.zeros((3, 5)), np.zeros(6), [[1, 2, 3, 4, 5, 6, 7]]])
def test_a_mould_index_of_the_wrong_shape(m, tmp_path):
    with pytest.raises(varno.InputError, match=r"^m: expected shape \(hours, 6\)"):
        varno.write_output(tmp_path / "o.txt", m)
    with pytest.raises(ValueError):
        varno.summary(m)


def test_the_exceptions_are_the_modules():
    for error in (varno.ClimateError, varno.CapacityError, varno.ModelError, varno.InputError,
                  varno.OutputError):
        assert issubclass(error, varno.Error)
        assert error.__module__ == "varno"
    assert issubclass(varno.InputError, ValueError)
