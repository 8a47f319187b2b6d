"""compute against the program's own runs, bit for bit."""

import ctypes
import ctypes.util

import numpy as np
import pytest

import varno
from conftest import EXAMPLE, generate_climate, program_mould_index, run_program


def assert_same_bits(a, b):
    assert a.dtype == b.dtype == np.float32 and a.shape == b.shape
    assert np.array_equal(a.view(np.uint32), b.view(np.uint32))


def test_the_example_bit_for_bit(example_output, tmp_path):
    m = varno.compute(*varno.read_input(EXAMPLE)[1:])
    assert m.shape == (17520, 6) and m.dtype == np.float32
    assert_same_bits(m, program_mould_index(example_output))
    varno.write_output(tmp_path / "Outputm.txt", m)
    assert (tmp_path / "Outputm.txt").read_bytes() == example_output


def test_a_generated_climate_of_100k_hours_bit_for_bit(tmp_path):
    climate = generate_climate(tmp_path / "climate.txt", 100_000, seed=7)
    expected = run_program(climate, tmp_path / "run")
    m = varno.compute(*varno.read_input(climate)[1:])
    varno.write_output(tmp_path / "Outputm.txt", m)
    assert (tmp_path / "Outputm.txt").read_bytes() == expected


def test_arrays_give_what_a_file_holding_their_values_gives(tmp_path):
    # Values of every kind the reader meets: humidities above 1 (capped),
    # negative ones, temperatures off the isopleths' range, tiny values
    # (subnormal or 0 in single precision), long wet and dry spells.
    rng = np.random.default_rng(29)
    hours = 6000
    temperature = rng.normal(12, 15, hours)
    humidity = np.clip(rng.normal(0.85, 0.12, hours), -0.2, 1.3)
    humidity[1000:1400] = 0.99
    humidity[2000:2700] = 0.3
    temperature[[5, 6, 7, 8]] = [-150, 130, 1e-42, -1e-50]
    humidity[[9, 10]] = [1e-40, 85]
    # Written with 17 significant digits: the program reads each as the
    # double it is, and rounds it once to single precision, as compute does.
    lines = [f"h{i}\t{t:.17g}\t{h:.17g}\t\r\n" for i, (t, h) in enumerate(zip(temperature, humidity))]
    climate = tmp_path / "climate.txt"
    climate.write_text("".join(lines))
    expected = program_mould_index(run_program(climate, tmp_path / "run"))
    assert_same_bits(varno.compute(temperature, humidity), expected)
    # The same values as lists, float32 arrays and integers where they are.
    assert_same_bits(varno.compute(list(temperature), list(humidity)), expected)
    assert_same_bits(varno.compute(temperature.astype(np.float32), humidity), expected)


def test_any_array_like_of_numbers():
    m = varno.compute(np.arange(48) % 20, [1] * 48)
    assert m.shape == (48, 6)
    assert m[1, 0] == np.float32(1 / 24)  # hour 2 wet in every class
    pandas = pytest.importorskip("pandas")
    frame = pandas.DataFrame({"t": np.full(30, 20.0), "rh": np.full(30, 0.95)},
                             index=pandas.date_range("2024-01-01", periods=30, freq="h"))
    result = varno.compute_frame(frame, temperature="t", humidity="rh")
    assert list(result.columns) == list(varno.CLASSES)
    assert result.index.equals(frame.index)
    assert_same_bits(result.to_numpy(), varno.compute(frame["t"], frame["rh"]))


def test_no_hours():
    m = varno.compute([], [])
    assert m.shape == (0, 6) and m.dtype == np.float32


def test_the_result_views_the_models_table():
    m = varno.compute(np.full(100, 20.0), np.full(100, 0.9))
    assert not m.flags.owndata and m.flags.c_contiguous
    del m  # the table goes with its last view; nothing else holds it


def _fenv():
    libm = ctypes.CDLL(ctypes.util.find_library("m"))
    return libm


@pytest.mark.skipif(not hasattr(np, "float128") or np.finfo(np.longdouble).nmant != 63,
                    reason="the x87 control word exists on x86 only")
def test_the_callers_floating_point_environment_is_kept(example_output):
    libm = _fenv()
    saved = ctypes.create_string_buffer(64)
    assert libm.fegetenv(saved) == 0
    # The x87 at single precision rounding up, SSE rounding up too.
    env = ctypes.create_string_buffer(saved.raw, 64)
    control = int.from_bytes(env.raw[0:2], "little")
    control = (control & ~0x0F00) | 0x0800  # precision 24 bits, rounding up
    mxcsr = int.from_bytes(env.raw[28:32], "little")
    mxcsr = (mxcsr & ~0x6000) | 0x4000  # rounding up
    ctypes.memmove(env, control.to_bytes(2, "little"), 2)
    ctypes.memmove(ctypes.byref(env, 28), mxcsr.to_bytes(4, "little"), 4)
    try:
        assert libm.fesetenv(env) == 0
        before = ctypes.create_string_buffer(64)
        libm.fegetenv(before)
        m = varno.compute(*varno.read_input(EXAMPLE)[1:])
        after = ctypes.create_string_buffer(64)
        libm.fegetenv(after)
    finally:
        libm.fesetenv(saved)
    # The control words and the rounding modes as they were; the results
    # those of the model's own environment.
    assert after.raw[0:2] == before.raw[0:2] and after.raw[28:32] == before.raw[28:32]
    assert int.from_bytes(after.raw[0:2], "little") == control
    assert_same_bits(m, program_mould_index(example_output))
