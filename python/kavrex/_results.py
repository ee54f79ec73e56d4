"""What minimize returns: plain records, readable without numpy (the trace
reader and the plot use them)."""

from __future__ import annotations

from dataclasses import dataclass, field
from typing import TYPE_CHECKING, List, NamedTuple, Optional, Tuple

if TYPE_CHECKING:
    import numpy as np


class HistoryEntry(NamedTuple):
    """One evaluated generation."""

    generation: int            # its number over the whole call, 1 for the first
    evaluations: int           # evaluations so far, this generation's included
    best_of_generation: float  # smallest quality of this generation (NaN if all were NaN)
    best_so_far: float         # smallest quality up to here, over all runs
    sigma: float               # step size this generation was drawn with
    x: Tuple[float, ...]       # the point of best_so_far
    run: int = 0               # the run it belongs to: 0, then 1, 2, ... for restarts


class RunRecord(NamedTuple):
    """One run of a minimisation: the first, or a restart."""

    run: int
    seed: int
    popsize: int
    generations: int
    evaluations: int
    fun: float                 # the best quality of this run
    x: Tuple[float, ...]
    stop_reason: str


@dataclass
class OptimizeResult:
    x: np.ndarray              # best point found, over all runs
    fun: float                 # its quality
    evaluations: int           # over all runs; also as nfev
    generations: int           # over all runs; also as nit
    stop_reason: str           # why the last run stopped
    message: str
    success: bool              # the target reached, or without a target the step size converged
    seed: int                  # the first run's seed: minimize(..., seed=seed) replays the call
    history: List[HistoryEntry] = field(repr=False)
    runs: List[RunRecord] = field(default_factory=list, repr=False)  # each with its stop_reason
    function: Optional[str] = None  # the name of f, where it has one

    @property
    def nfev(self) -> int:
        return self.evaluations

    @property
    def nit(self) -> int:
        return self.generations

