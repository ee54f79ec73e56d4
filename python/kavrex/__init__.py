"""Python binding of the Kavrex library, through ctypes.

    import kavrex

    with kavrex.Optimizer(x0, lower, upper, spread=10.0, max_generations=300) as opt:
        while not opt.should_stop():
            candidates = opt.ask()              # popsize x N numpy array
            opt.tell([f(x) for x in candidates])

    result = kavrex.minimize(f, x0, lower, upper, target=1e-10, map=pool.map,
                             checkpoint="run.ckpt")   # resumes after a crash
    kavrex.plot(result, "convergence.png")

The library is found through the KAVREX_LIBRARY environment variable,
inside the package (where pip puts it), in the repository's build tree,
or where the system keeps libraries (see _library).
"""

import sys as _sys

from ._version import __version__
from ._library import ENV_VARIABLE, library_path, version
from ._plotting import PlotUnavailableError, TraceError, plot, read_trace
from .errors import (
    ArgumentError,
    CheckpointError,
    ConcurrentUseError,
    KavrexError,
    LibraryLoadError,
    RefusedError,
    RunActiveError,
    RunClosedError,
)
from ._results import HistoryEntry, OptimizeResult, RunRecord

try:
    from .minimize import minimize
    from .optimizer import Optimizer, rank
except ModuleNotFoundError as _missing:
    if (_missing.name or "").split(".")[0] != "numpy":
        raise
    # Without numpy the package still imports, so that the plot command
    # can say itself what it lacks; the names that need numpy say it when
    # used.
    _NUMPY_MISSING = str(_missing)

    def __getattr__(name):
        if name in ("minimize", "Optimizer", "rank"):
            raise ImportError(
                "kavrex.%s needs numpy, which %s cannot import (%s); on Debian: apt-get"
                " install python3-numpy, or in a venv: python -m pip install numpy"
                % (name, _sys.executable, _NUMPY_MISSING)
            )
        raise AttributeError("module 'kavrex' has no attribute %r" % name)

__all__ = [
    "__version__", "ENV_VARIABLE", "library_path", "version",
    "Optimizer", "rank", "minimize", "OptimizeResult", "HistoryEntry", "RunRecord",
    "plot", "read_trace",
    "KavrexError", "LibraryLoadError", "ArgumentError", "CheckpointError", "RunActiveError",
    "RunClosedError", "ConcurrentUseError", "RefusedError", "PlotUnavailableError", "TraceError",
]
