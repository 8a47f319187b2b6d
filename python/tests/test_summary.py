"""The summary per class and the periods with m >= 1, as the window shows
them, held to the mould index they are made from."""

import numpy as np
import pytest

import varno
from conftest import EXAMPLE


@pytest.fixture(scope="module")
def example():
    stamps, temperature, humidity = varno.read_input(EXAMPLE)
    return stamps, varno.compute(temperature, humidity)


def runs_at_or_above_one(column):
    """(start, end) hours, from 1, of each run of m >= 1."""
    above = np.concatenate([[False], column >= 1, [False]])
    edges = np.flatnonzero(np.diff(above.astype(np.int8)))
    return [(int(s) + 1, int(e)) for s, e in zip(edges[::2], edges[1::2])]


def test_the_summary_of_the_example(example):
    stamps, m = example
    table = varno.summary(m, stamps)
    assert list(table.index) == list(varno.CLASSES)
    for c, title in enumerate(varno.CLASSES):
        row, column = table.loc[title], m[:, c]
        assert row["peak"] == column.max()
        assert row["peak_hour"] == np.argmax(column) + 1  # the first hour with it
        assert row["peak_stamp"] == stamps[np.argmax(column)]
        assert row["mould_hours"] == np.count_nonzero(column >= 1)
        assert row["share"] == np.count_nonzero(column >= 1) / len(column)
        assert row["last"] == column[-1]
        if row["mould_hours"] > 0:
            first = int(np.argmax(column >= 1))
            assert (row["first_mould_hour"], row["first_mould_stamp"]) == (first + 1, stamps[first])
        else:
            assert row["first_mould_hour"] is pd_na() and row["first_mould_stamp"] is None
    # The example reaches m >= 1 in the short classes and not in the long.
    assert table.loc["1 day", "mould_hours"] > 0


def pd_na():
    import pandas

    return pandas.NA


def test_the_periods_of_the_example(example):
    stamps, m = example
    table = varno.periods(m, stamps)
    assert list(table.columns) == ["class", "start_hour", "start_stamp", "end_hour", "end_stamp",
                                   "hours", "peak", "peak_hour", "open"]
    for c, title in enumerate(varno.CLASSES):
        rows = table[table["class"] == title]
        runs = runs_at_or_above_one(m[:, c])
        assert list(zip(rows["start_hour"], rows["end_hour"])) == runs
        for (_, row), (start, end) in zip(rows.iterrows(), runs):
            part = m[start - 1:end, c]
            assert row["hours"] == end - start + 1
            assert row["peak"] == part.max() and row["peak_hour"] == start + int(np.argmax(part))
            assert (row["start_stamp"], row["end_stamp"]) == (stamps[start - 1], stamps[end - 1])
            assert row["open"] == (end == len(m))


def test_without_pandas_lists_of_dicts(example, monkeypatch):
    stamps, m = example
    monkeypatch.setattr(varno, "_pandas", None)
    rows = varno.summary(m)
    assert [r["class"] for r in rows] == list(varno.CLASSES)
    assert "peak_stamp" not in rows[0]
    assert rows[0]["peak_hour"] == np.argmax(m[:, 0]) + 1
    periods = varno.periods(m)
    assert periods and set(periods[0]) == {"class", "start_hour", "end_hour", "hours", "peak",
                                           "peak_hour", "open"}


def test_an_open_period_and_a_record_without_hours():
    m = np.zeros((5, 6), np.float32)
    m[3:, 0] = [1.0, 2.0]
    rows = varno.periods(m, ["a", "b", "c", "d", "e"])
    assert rows.to_dict("records") == [
        {"class": "1 day", "start_hour": 4, "start_stamp": "d", "end_hour": 5, "end_stamp": "e",
         "hours": 2, "peak": 2.0, "peak_hour": 5, "open": True}]
    empty = varno.summary(np.zeros((0, 6), np.float32))
    assert empty["mould_hours"].tolist() == [0] * 6
    assert empty["peak"].isna().all() and empty["peak_hour"].isna().all()
    assert len(varno.periods(np.zeros((0, 6)))) == 0


def test_stamps_must_be_one_per_hour():
    with pytest.raises(varno.InputError, match="stamps has 2 elements, m 3 hours"):
        varno.summary(np.zeros((3, 6)), ["a", "b"])
