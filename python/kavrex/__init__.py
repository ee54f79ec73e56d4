"""Python binding of the Kavrex library, through ctypes.

    import kavrex

    with kavrex.Optimizer(x0, lower, upper, spread=10.0, max_generations=300) as opt:
        while not opt.should_stop():
            candidates = opt.ask()              # popsize x N numpy array
            opt.tell([f(x) for x in candidates])

    result = kavrex.minimize(f, x0, lower, upper, target=1e-10, map=pool.map)
    kavrex.plot(result, "convergence.png")

The library is found through the KAVREX_LIBRARY environment variable,
inside the package (where pip puts it), in the repository's build tree,
or where the system keeps libraries (see _library).
"""

from ._version import __version__
from ._library import ENV_VARIABLE, library_path, version
from ._plotting import PlotUnavailableError, TraceError, plot, read_trace
from .errors import (
    ArgumentError,
    ConcurrentUseError,
    KavrexError,
    LibraryLoadError,
    RefusedError,
    RunActiveError,
    RunClosedError,
)
from .minimize import HistoryEntry, OptimizeResult, RunRecord, minimize
from .optimizer import Optimizer, rank

__all__ = [
    "__version__", "ENV_VARIABLE", "library_path", "version",
    "Optimizer", "rank", "minimize", "OptimizeResult", "HistoryEntry", "RunRecord",
    "plot", "read_trace",
    "KavrexError", "LibraryLoadError", "ArgumentError", "RunActiveError",
    "RunClosedError", "ConcurrentUseError", "RefusedError", "PlotUnavailableError", "TraceError",
]
