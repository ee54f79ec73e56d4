"""Python binding of the Kavrex library, through ctypes.

    import kavrex

    with kavrex.Optimizer(x0, lower, upper, spread=10.0) as opt:
        for _ in range(300):
            candidates = opt.ask()
            opt.tell([f(x) for x in candidates])

    result = kavrex.minimize(f, x0, lower, upper, target=1e-10, map=pool.map)
    kavrex.plot(result, "convergence.png")

The library is found through the KAVREX_LIBRARY environment variable,
beside the package, or in the repository's build tree (see _library).
"""

from ._library import ENV_VARIABLE, library_path, version
from ._plotting import PlotUnavailableError, TraceError, plot, read_trace
from .errors import (
    ArgumentError,
    KavrexError,
    LibraryLoadError,
    RefusedError,
    RunActiveError,
    RunClosedError,
)
from .minimize import HistoryEntry, OptimizeResult, minimize
from .optimizer import Optimizer, rank

__all__ = [
    "ENV_VARIABLE", "library_path", "version",
    "Optimizer", "rank", "minimize", "OptimizeResult", "HistoryEntry",
    "plot", "read_trace",
    "KavrexError", "LibraryLoadError", "ArgumentError", "RunActiveError",
    "RunClosedError", "RefusedError", "PlotUnavailableError", "TraceError",
]
