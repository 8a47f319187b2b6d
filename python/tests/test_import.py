"""import_climate: the import library's record and report, with
varno-import's choices, and its failures."""

import numpy as np
import pytest

import varno
from conftest import SOURCE_DIR, program_mould_index, run_program

FIXTURES = SOURCE_DIR / "tests" / "data" / "import"


def expected_record(name):
    """The hourly record the fixture's .expected file (an Inputm.txt) holds."""
    lines = (FIXTURES / f"{name}.expected").read_text().splitlines()
    fields = [line.split("\t") for line in lines]
    return ([f[0] for f in fields], np.array([float(f[1]) for f in fields]),
            np.array([float(f[2]) for f in fields]))


@pytest.mark.parametrize("name", ["german_semicolon.csv", "5_minute_dmy.csv", "typical_year.epw"])
def test_a_fixture_gives_its_hourly_record(name, tmp_path):
    stamps, temperature, humidity, report = varno.import_climate(FIXTURES / name)
    want_stamps, want_t, want_h = expected_record(name)
    assert stamps == want_stamps
    assert temperature.dtype == np.float64
    assert np.array_equal(temperature, want_t) and np.array_equal(humidity, want_h)
    assert report["hours"] == len(stamps) and report["file"] == str(FIXTURES / name)
    # What the program computes on the record varno-import writes.
    m = program_mould_index(run_program(FIXTURES / f"{name}.expected", tmp_path))
    assert np.array_equal(varno.compute(temperature, humidity).view(np.uint32), m.view(np.uint32))


def test_the_report_is_a_dict_of_its_fields():
    *_, report = varno.import_climate(FIXTURES / "german_semicolon.csv")
    assert (report["delimiter"], report["decimal"]) == ("semicolon", "comma")
    assert report["humidity_percent"] is True
    roles = {c["number"]: c["role"] for c in report["columns"]}
    assert (roles[3], roles[4]) == ("temperature", "humidity")
    assert report["text"].startswith("german_semicolon.csv") or str(FIXTURES) in report["text"]


def test_varno_imports_choices():
    path = FIXTURES / "german_semicolon.csv"
    stamps, *_ = varno.import_climate(path, start="2024-03-15 07:00", end="2024-03-15 07:00")
    assert stamps == ["2024-03-15 07:00"]
    same = varno.import_climate(path, columns=["Datum+Uhrzeit", 3, 4], day_first=True,
                                decimal=",")
    assert same[0] == varno.import_climate(path)[0]


@pytest.mark.parametrize(
    "name, options, kind",
    [
        ("gap_10_hours.csv", {}, "long_gap"),
        ("german_semicolon.csv", {"columns": "Datum,Nope,4"}, "bad_option"),
    ],
)
def test_a_file_the_import_refuses(name, options, kind):
    with pytest.raises(varno.ClimateError) as caught:
        varno.import_climate(FIXTURES / name, **options)
    assert caught.value.kind == kind and caught.value.path == str(FIXTURES / name)
    assert str(caught.value).startswith(str(FIXTURES / name))


def test_a_missing_file_and_a_bad_separator(tmp_path):
    with pytest.raises(varno.ClimateError, match="The specified file was not found"):
        varno.import_climate(tmp_path / "none.csv")
    with pytest.raises(ValueError, match="decimal must be"):
        varno.import_climate(FIXTURES / "german_semicolon.csv", decimal=";")
