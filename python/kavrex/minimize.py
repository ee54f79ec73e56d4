"""A whole minimisation in one call, on top of Optimizer.

The candidates of a generation are independent of each other, so they are
evaluated through a map-like callable: the built-in map, the map of a
multiprocessing.Pool or a concurrent.futures executor, or a cluster
client's.  Only the evaluations go through it; every library call stays
on the calling thread.
"""

import builtins
import math
from dataclasses import dataclass, field
from typing import List, NamedTuple, Tuple

from .errors import ArgumentError
from .optimizer import Optimizer, _number, rank

TARGET = "target"
MAX_GENERATIONS = "max_generations"
MIN_STEP_SIZE = "min_step_size"


class HistoryEntry(NamedTuple):
    """One evaluated generation."""

    generation: int            # its number, 1 for the first
    evaluations: int           # evaluations so far, this generation's included
    best_of_generation: float  # smallest quality of this generation (NaN if all were NaN)
    best_so_far: float         # smallest quality up to here
    sigma: float               # step size this generation was drawn with
    x: Tuple[float, ...]       # the point of best_so_far


@dataclass
class OptimizeResult:
    x: List[float]             # best point found
    fun: float                 # its quality
    evaluations: int
    generations: int
    stop_reason: str           # TARGET, MAX_GENERATIONS or MIN_STEP_SIZE
    message: str
    seed: int                  # the run's seed: minimize(..., seed=seed) replays it
    history: List[HistoryEntry] = field(repr=False)


def _better(q, best):
    # NaN is worse than any number.
    return not math.isnan(q) and (math.isnan(best) or q < best)


def minimize(
    f,
    x0,
    lower,
    upper,
    spread=10.0,
    popsize=None,
    max_generations=1000,
    target=None,
    min_step_size=1e-12,
    map=None,
    seed=None,
):
    """Minimises f over the box [lower, upper], starting at x0.

    f                a function of one list of floats returning a number
                     (NaN for a point it cannot evaluate: it ranks last);
    spread, popsize  as for Optimizer;
    max_generations  stop after this many generations;
    target           stop as soon as a quality at or below it is found;
    min_step_size    stop when the step size sigma has fallen below it;
    map              map-like callable used to evaluate each generation,
                     map(f, candidates); the built-in map when None;
    seed             as for Optimizer: None for a fresh seed from the
                     operating system, an integer to replay a run.
    Returns an OptimizeResult.  An exception raised by f (or map) ends
    the run and propagates.
    """
    if isinstance(max_generations, bool) or not isinstance(max_generations, int):
        raise TypeError("max_generations must be an integer, not %r" % (max_generations,))
    if max_generations < 1:
        raise ArgumentError(
            "max_generations is %d: at least one generation is needed" % max_generations
        )
    if target is not None:
        target = float(target)
        if math.isnan(target):
            raise ArgumentError("target is NaN: give a number or None")
    min_step_size = float(min_step_size)
    if math.isnan(min_step_size):
        raise ArgumentError("min_step_size is NaN: give a number (0 never stops)")
    if map is None:
        map = builtins.map
    if not callable(f):
        raise TypeError("f must be callable, not %r" % (f,))
    if not callable(map):
        raise TypeError("map must be callable, not %r" % (map,))

    history = []
    best_x, best_q = None, math.nan
    evaluations = 0
    with Optimizer(x0, lower, upper, spread, popsize, seed) as opt:
        seed = opt.seed
        while True:
            generation = opt.generation
            sigma = opt.step_size
            candidates = opt.ask()
            qualities = list(map(f, candidates))
            if len(qualities) != len(candidates):
                raise ArgumentError(
                    "map returned %d qualities for %d candidates"
                    % (len(qualities), len(candidates))
                )
            qualities = [_number("quality %d" % k, q) for k, q in enumerate(qualities)]
            top = rank(qualities)[0]
            evaluations += len(candidates)
            if best_x is None or _better(qualities[top], best_q):
                best_q, best_x = qualities[top], list(candidates[top])
            history.append(
                HistoryEntry(generation, evaluations, qualities[top], best_q, sigma, tuple(best_x))
            )
            if target is not None and best_q <= target:
                reason = TARGET
                message = "target %g reached: best quality %g" % (target, best_q)
            elif len(history) >= max_generations:
                reason = MAX_GENERATIONS
                message = "generation limit %d reached" % max_generations
            elif not sigma >= min_step_size:  # a NaN step size stops too
                reason = MIN_STEP_SIZE
                message = "step size %g fell below %g" % (sigma, min_step_size)
            else:
                opt.tell(qualities)
                continue
            break
    return OptimizeResult(
        x=best_x,
        fun=best_q,
        evaluations=evaluations,
        generations=len(history),
        stop_reason=reason,
        message=message,
        seed=seed,
        history=history,
    )

