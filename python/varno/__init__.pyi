# Type stubs of the package varno (python/varno/__init__.py over varno._core).
import os
from typing import Any, Sequence

import numpy as np
import numpy.typing as npt

CLASSES: tuple[str, str, str, str, str, str]
MAX_HOURS: int

class Error(Exception): ...

class ClimateError(Error):
    path: str | None
    line: int | None
    field: int | None
    kind: str | None

class CapacityError(Error):
    path: str | None

class ModelError(Error):
    hour: int | None
    stage: str | None

class InputError(Error, ValueError):
    argument: str | None
    index: int | None

class OutputError(Error):
    path: str | None
    code: int | None

_Path = str | bytes | os.PathLike[str] | os.PathLike[bytes]

def compute(
    temperature: npt.ArrayLike, humidity: npt.ArrayLike
) -> npt.NDArray[np.float32]: ...
def read_input(
    path: _Path, decimal: str = "."
) -> tuple[list[str | None], npt.NDArray[np.float32], npt.NDArray[np.float32]]: ...
def import_climate(
    path: _Path,
    *,
    columns: str | Sequence[str | int] | None = None,
    day_first: bool | None = None,
    decimal: str | None = None,
    start: str | None = None,
    end: str | None = None,
) -> tuple[list[str], npt.NDArray[np.float64], npt.NDArray[np.float64], dict[str, Any]]: ...
def write_output(path: _Path, m: npt.ArrayLike) -> None: ...

# A pandas DataFrame when pandas can be imported, else a list of dicts.
def summary(m: npt.ArrayLike, stamps: Sequence[str | None] | None = None) -> Any: ...
def periods(m: npt.ArrayLike, stamps: Sequence[str | None] | None = None) -> Any: ...
def compute_frame(frame: Any, temperature: str = "temperature", humidity: str = "humidity") -> Any: ...
