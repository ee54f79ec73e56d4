"""A whole minimisation in one call, on top of Optimizer.

The candidates of a generation are independent of each other, so they are
evaluated through a map-like callable: the built-in map, the map of a
multiprocessing.Pool or a concurrent.futures executor, or a cluster
client's such as dask's Client.map, which returns futures.  Only the
evaluations go through it; every library call stays on the calling thread.
"""

from __future__ import annotations

import builtins
import math
import os
from dataclasses import dataclass, field
from typing import IO, Any, Callable, Iterable, List, NamedTuple, Optional, Tuple, Union

import numpy as np

from . import _library
from .errors import ArgumentError
from .optimizer import (
    MAX_EVALUATIONS,
    MAX_GENERATIONS,
    MIN_STEP_SIZE,
    TARGET,
    ArrayLike,
    Optimizer,
    _better,
    _integer,
    _number,
    _popsize,
    _seed,
    _SEED_MAX,
    _vector,
)

# Seeds of restarts after a given seed: far apart, and the same on every
# platform, so that one seed replays the whole call.  kavrex-demo derives
# them alike.
_SEED_STEP = 0x9E3779B9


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
    runs: List[RunRecord] = field(default_factory=list, repr=False)

    @property
    def nfev(self) -> int:
        return self.evaluations

    @property
    def nit(self) -> int:
        return self.generations


def _resolved(value: Any, k: int) -> float:
    # A future (dask's, concurrent.futures') stands for its result.
    result = getattr(value, "result", None)
    if callable(result) and not isinstance(value, (int, float, np.number)):
        value = result()
    return _number("quality %d" % k, value)


def _message(reason: str, opt: Optimizer, target: Optional[float], min_step_size: float,
             max_generations: Optional[int], max_evaluations: Optional[int]) -> str:
    if reason == TARGET:
        return "target %g reached: best quality %g" % (target, opt.best_f)
    if reason == MIN_STEP_SIZE:
        return "step size %g fell below %g" % (opt.step_size, min_step_size)
    if reason == MAX_GENERATIONS:
        return "generation limit %d reached" % max_generations
    if reason == MAX_EVALUATIONS:
        return "evaluation limit %d reached (one more generation would pass it)" % max_evaluations
    return "stopped by the callback"


class _Log:
    """The trace file kavrex-demo writes with --trace, written as the run goes."""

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


def minimize(
    f: Callable[[np.ndarray], float],
    x0: ArrayLike,
    lower: ArrayLike,
    upper: ArrayLike,
    spread: ArrayLike = 10.0,
    popsize: Optional[int] = None,
    max_generations: Optional[int] = 1000,
    target: Optional[float] = None,
    min_step_size: float = 1e-12,
    map: Optional[Callable[..., Iterable[Any]]] = None,
    seed: Optional[int] = None,
    *,
    max_evaluations: Optional[int] = None,
    callback: Optional[Callable[[Optimizer], Any]] = None,
    log: Optional[Union[str, os.PathLike]] = None,
    restarts: int = 0,
    popsize_factor: float = 2.0,
) -> OptimizeResult:
    """Minimises f over the box [lower, upper], starting at x0.

    f                a function of one 1-D numpy array returning a number
                     (NaN for a point it cannot evaluate: it ranks last);
    spread, popsize  as for Optimizer;
    max_generations  stop after this many generations in all (None: no limit);
    max_evaluations  stop before one more generation would pass this many
                     evaluations in all (None: no limit);
    target           stop as soon as a quality at or below it is found;
    min_step_size    a run ends when its step size sigma falls below it;
    callback         called with the Optimizer after each generation (its
                     best_x, best_f, evaluations, generation, step_size);
                     returning True stops the minimisation;
    map              map-like callable used to evaluate each generation,
                     map(f, candidates), returning numbers or futures (with
                     a .result() method); the built-in map when None;
    seed             as for Optimizer: None for a fresh seed from the
                     operating system, an integer to replay the call;
    log              path of a trace CSV to write as the run goes (the
                     format of kavrex-demo --trace);
    restarts         how many further runs may start after a run ends on
                     its step size, each with a new seed and popsize
                     multiplied by popsize_factor; the best over all runs
                     is returned.
    Returns an OptimizeResult.  An exception raised by f (or map) ends the
    run and propagates.
    """
    max_generations = None if max_generations is None else _integer("max_generations",
                                                                     max_generations)
    if max_generations is not None and max_generations < 1:
        raise ArgumentError(
            "max_generations is %d: at least one generation is needed" % max_generations
        )
    if target is not None:
        target = _number("target", target)
        if math.isnan(target):
            raise ArgumentError("target is NaN: give a number or None")
    min_step_size = _number("min_step_size", min_step_size)
    if math.isnan(min_step_size):
        raise ArgumentError("min_step_size is NaN: give a number (0 never stops)")
    restarts = _integer("restarts", restarts)
    if restarts < 0:
        raise ArgumentError("restarts is %d: give 0 or more" % restarts)
    popsize_factor = _number("popsize_factor", popsize_factor)
    if not (1.0 <= popsize_factor <= 1e6):
        raise ArgumentError("popsize_factor is %r: give a number from 1 to 1e6" % popsize_factor)
    first_popsize = _popsize(popsize)
    first_seed = _seed(seed)
    if map is None:
        map = builtins.map
    if not callable(f):
        raise TypeError("f must be callable, not %r" % (f,))
    if not callable(map):
        raise TypeError("map must be callable, not %r" % (map,))
    if callback is not None and not callable(callback):
        raise TypeError("callback must be callable, not %r" % (callback,))

    history: List[HistoryEntry] = []
    runs: List[RunRecord] = []
    best_x: Optional[np.ndarray] = None
    best_q = math.nan
    evaluations = 0
    # Opened before the run starts, so that a bad path ends nothing.
    trace = None if log is None else _Log(log, len(_vector("x0", x0)))
    reason, message = MIN_STEP_SIZE, ""
    try:
        for run in range(restarts + 1):
            lam = first_popsize if run == 0 else max(2, int(round(first_popsize
                                                                  * popsize_factor ** run)))
            if run == 0:
                run_seed = first_seed
            elif seed is None:
                run_seed = _seed(None)
            else:
                run_seed = (first_seed + run * _SEED_STEP) % (_SEED_MAX + 1)
            left_generations = None if max_generations is None else max_generations - len(history)
            left_evaluations = None if max_evaluations is None else max_evaluations - evaluations
            # A restart the budget has no room for ends the call on the budget.
            if run > 0 and left_generations == 0:
                reason = MAX_GENERATIONS
                message = "generation limit %d reached" % max_generations
                break
            if run > 0 and left_evaluations is not None and left_evaluations < lam:
                reason = MAX_EVALUATIONS
                message = ("evaluation limit %d reached (a restart of popsize %d would pass it)"
                           % (max_evaluations, lam))
                break
            with Optimizer(x0, lower, upper, spread, lam, run_seed, target=target,
                           max_generations=left_generations, max_evaluations=left_evaluations,
                           min_step_size=min_step_size) as opt:
                if trace is not None:
                    trace.start_run(run, run_seed, lam)
                while True:
                    sigma = opt.step_size
                    candidates = opt.ask()
                    qualities = list(map(f, list(candidates)))
                    if len(qualities) != len(candidates):
                        raise ArgumentError(
                            "map returned %d qualities for %d candidates"
                            % (len(qualities), len(candidates))
                        )
                    qualities = [_resolved(q, k) for k, q in enumerate(qualities)]
                    top = opt.tell(qualities)[0]
                    evaluations += len(candidates)
                    if best_x is None or _better(qualities[top], best_q):
                        best_q, best_x = qualities[top], candidates[top].copy()
                    entry = HistoryEntry(len(history) + 1, evaluations, qualities[top], best_q,
                                         sigma, tuple(best_x.tolist()), run)
                    history.append(entry)
                    if trace is not None:
                        trace.write(entry)
                    if callback is not None and callback(opt) is True:
                        opt.stop()
                    reason = opt.stop_reason
                    if reason is not None:
                        break
                message = _message(reason, opt, target, min_step_size, max_generations,
                                   max_evaluations)
                runs.append(RunRecord(run, run_seed, lam, opt.evaluations // lam, opt.evaluations,
                                      opt.best_f, tuple(opt.best_x.tolist()), reason))
            if reason != MIN_STEP_SIZE:
                break
    finally:
        if trace is not None:
            trace.close()
    if len(runs) > 1:
        message += "; best of %d runs" % len(runs)
    return OptimizeResult(
        x=best_x,
        fun=best_q,
        evaluations=evaluations,
        generations=len(history),
        stop_reason=reason,
        message=message,
        success=reason == TARGET or (target is None and reason == MIN_STEP_SIZE),
        seed=first_seed,
        history=history,
        runs=runs,
    )
