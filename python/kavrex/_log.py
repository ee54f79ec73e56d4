"""The trace CSV of a run, written as it goes: the format of kavrex-demo
--trace, the same for minimize(log=...) and Optimizer(log=...)."""

from __future__ import annotations

import os
from typing import IO, Any, Optional, Union

from . import _library
from ._results import HistoryEntry


def entry(generation: int, evaluations: int, best_of_generation: float, best_so_far: float,
          sigma: float, x: Any, run: int = 0) -> HistoryEntry:
    return HistoryEntry(generation, evaluations, best_of_generation, best_so_far, sigma,
                        tuple(float(v) for v in x), run)


class Trace:
    def __init__(self, path: Union[str, os.PathLike], n: int) -> None:
        self.path = path
        self.n = n
        self.file: Optional[IO[str]] = open(path, "w", newline="\n")

    def start_run(self, run: int, seed: int, popsize: int) -> None:
        if run == 0:
            header = ",".join(["generation", "evaluations", "best_of_generation", "best_so_far",
                               "sigma"] + ["x%d" % i for i in range(self.n)])
            self.file.write("# Kavrex %s, seed %d\n%s\n" % (_library.version(), seed, header))
        else:
            self.file.write("# restart %d, seed %d, popsize %d\n" % (run, seed, popsize))

    def write(self, e: HistoryEntry) -> None:
        numbers = (e.best_of_generation, e.best_so_far, e.sigma) + tuple(e.x)
        self.file.write("%d,%d,%s\n" % (e.generation, e.evaluations,
                                        ",".join("%.17g" % v for v in numbers)))
        self.file.flush()

    def close(self) -> None:
        if self.file is not None:
            self.file.close()
            self.file = None
