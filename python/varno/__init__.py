"""varno: the mould index of six exposure classes from an hourly climate.

The same engine as the program ``varno``: ``compute`` on arrays of
temperature and humidity gives, bit for bit, what the program writes to
Outputm.txt for a file holding those values. See docs/python.md.
"""

from ._core import (
    CLASSES,
    MAX_HOURS,
    CapacityError,
    ClimateError,
    Error,
    InputError,
    ModelError,
    OutputError,
    compute,
    import_climate as _import_climate,
    read_input,
    write_output,
)
from . import _core

__all__ = [
    "CLASSES",
    "MAX_HOURS",
    "CapacityError",
    "ClimateError",
    "Error",
    "InputError",
    "ModelError",
    "OutputError",
    "compute",
    "compute_frame",
    "import_climate",
    "periods",
    "read_input",
    "summary",
    "write_output",
]

try:
    import pandas as _pandas
except ImportError:  # pandas is optional: lists of dicts instead of frames
    _pandas = None


def _table(columns_and_rows, index):
    columns, rows = columns_and_rows
    if _pandas is None:
        return [dict(zip(columns, row)) for row in rows]
    frame = _pandas.DataFrame.from_records(rows, columns=columns)
    # Hours that may be missing stay integers.
    for column in columns:
        if column.endswith("hour") or column in ("hours", "mould_hours"):
            frame[column] = frame[column].astype("Int64")
    return frame.set_index(index) if index else frame


def import_climate(path, *, columns=None, day_first=None, decimal=None, start=None, end=None):
    if columns is not None and not isinstance(columns, str):
        columns = ",".join(str(c) for c in columns)
    return _import_climate(path, columns=columns, day_first=day_first, decimal=decimal,
                           start=start, end=end)


import_climate.__doc__ = _import_climate.__doc__


def summary(m, stamps=None):
    """The summary per class that the window's dialog shows.

    ``m`` is the mould index, shape (hours, 6), as ``compute`` returns it;
    ``stamps``, when given, the time stamp of each hour (as ``read_input``
    returns them). Hours are numbered from 1, as the program numbers them.

    One row per class, indexed by its title: ``peak`` (the largest m),
    ``peak_hour`` (the first hour with it), ``first_mould_hour`` (the first
    hour with m >= 1, or missing), ``mould_hours`` (the hours with m >= 1),
    ``share`` (their fraction of the record), ``last`` (m at the last hour);
    with stamps also ``peak_stamp`` and ``first_mould_stamp``.

    A pandas DataFrame when pandas can be imported, else a list of dicts
    (each with its ``class``).
    """
    return _table(_core._summary_records(m, stamps), "class")


def periods(m, stamps=None):
    """The periods with m >= 1 of each class, as the window's table lists them.

    ``m`` and ``stamps`` as for ``summary``. One row per period, class by
    class in the order they start: ``class``, ``start_hour``, ``end_hour``
    (the record's last hour while the period is still open), ``hours``,
    ``peak`` (the largest m in it) and ``peak_hour``, ``open`` (m is still
    >= 1 at the last hour); with stamps also ``start_stamp`` and
    ``end_stamp``. A class without such a period has no rows.

    A pandas DataFrame when pandas can be imported, else a list of dicts.
    """
    return _table(_core._periods_records(m, stamps), None)


def compute_frame(frame, temperature="temperature", humidity="humidity"):
    """The mould index of each class for the rows of a pandas DataFrame.

    ``temperature`` and ``humidity`` name the frame's columns (degrees
    Celsius; a fraction). Returns a DataFrame with one column per class
    (``CLASSES``) on the frame's index, over the array ``compute`` returns.
    """
    if _pandas is None:
        raise ImportError("compute_frame needs pandas")
    m = compute(frame[temperature].to_numpy(), frame[humidity].to_numpy())
    return _pandas.DataFrame(m, index=frame.index, columns=list(CLASSES), copy=False)
