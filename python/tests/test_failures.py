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


@pytest.mark.parametrize(
    "temperature, humidity, message, argument, index",
    [
        ([1, 2, 3], [0.5, 0.5], "temperature has 3 values, humidity 2", None, None),
        ([1, np.nan, 3], [0.5] * 3, "temperature[1]: nan is not finite", "temperature", 1),
        ([1, 2, 3], [0.5, 0.5, -np.inf], "humidity[2]: -inf is not finite", "humidity", 2),
        ([1, 2, np.inf], [0.5, np.nan, 0.5], "humidity[1]: nan is not finite", "humidity", 1),
        ([1, 2, 1e39], [0.5] * 3, "temperature[2]: Floating point overflow", "temperature", 2),
        ([1, 2, 3], [0.5, -3.5e38, 0.5], "humidity[1]: Floating point overflow", "humidity", 1),
        (np.zeros((2, 2)), np.zeros(4), "temperature: expected one dimension, got shape (2, 2)",
         "temperature", None),
        (1.0, [0.5], "temperature: expected one dimension, got shape ()", "temperature", None),
    ],
)
def test_arrays_the_model_cannot_take(temperature, humidity, message, argument, index):
    with pytest.raises(varno.InputError) as caught:
        varno.compute(temperature, humidity)
    assert str(caught.value) == message
    assert (caught.value.argument, caught.value.index) == (argument, index)
    assert isinstance(caught.value, ValueError)


def test_what_is_not_numbers_is_numpys_to_refuse():
    with pytest.raises(ValueError, match="could not convert string to float"):
        varno.compute(["20.5", "warm"], [0.5, 0.5])


def test_a_fault_of_a_model_stage():
    # A humidity of -3e38 is stored (the reader has no lower bound), but its
    # ratio to the critical humidity (0.8 and more) overflows.
    humidity = np.full(50, 0.5)
    humidity[20] = -3e38
    with pytest.raises(varno.ModelError) as caught:
        varno.compute(np.full(50, 10.0), humidity)
    assert str(caught.value) == "climate arrays:21: Floating point overflow"
    assert (caught.value.hour, caught.value.stage) == (21, "ComputeHumidityRatio")


def test_more_hours_than_the_model_holds_in_arrays():
    hours = varno.MAX_HOURS + 1
    with pytest.raises(varno.CapacityError) as caught:
        varno.compute(np.zeros(hours), np.zeros(hours))
    assert str(caught.value) == "climate arrays holds more than 10000000 hourly records"
    assert caught.value.path is None
