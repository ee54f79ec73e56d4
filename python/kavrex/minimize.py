"""A whole minimisation in one call, on top of Optimizer.

The candidates of a generation are independent of each other, so they are
evaluated through a map-like callable: the built-in map, the map of a
multiprocessing.Pool or a concurrent.futures executor, or a cluster
client's such as dask's Client.map, which returns futures.  Only the
evaluations go through it; every library call stays on the calling thread.

With checkpoint=PATH the whole state of the call, the open run's included,
is written to PATH every checkpoint_every generations, and a call that
finds PATH resumes from it: killed and started again, it ends as the call
that was never interrupted would have, bit for bit.
"""

from __future__ import annotations

import builtins
import json
import math
import os
import sys
import zlib
from typing import Any, Callable, Dict, Iterable, List, NamedTuple, Optional, Tuple, Union

import numpy as np

from . import _arguments, _checkpoint, _library, _log
from ._arguments import ArrayLike
from ._ranking import better
from ._results import HistoryEntry, OptimizeResult, RunRecord
from .errors import ArgumentError, CheckpointError
from .optimizer import (CONVERGED, MAX_EVALUATIONS, MAX_GENERATIONS, MIN_STEP_SIZE, TARGET,
                        TIMEOUT, TOLFUN, TOLX, Optimizer, _clock)

# Seeds of restarts after a given seed: far apart, and the same on every
# platform, so that one seed replays the whole call.  kavrex-demo derives
# them alike.
_SEED_STEP = 0x9E3779B9

__all__ = ["minimize", "HistoryEntry", "OptimizeResult", "RunRecord"]


def _resolved(value: Any, k: int) -> float:
    # A future (dask's, concurrent.futures') stands for its result.
    result = getattr(value, "result", None)
    if callable(result) and not isinstance(value, (int, float, np.number)):
        value = result()
    return _arguments.number("quality %d" % k, value)


def _message(reason: str, opt: Optimizer, arguments: Dict[str, Any],
             timeout: Optional[float]) -> str:
    if reason == TARGET:
        return "target %g reached: best quality %g" % (arguments["target"], opt.best_f)
    if reason == MIN_STEP_SIZE:
        return "step size %g fell below %g" % (opt.step_size, arguments["min_step_size"])
    if reason == MAX_GENERATIONS:
        return "generation limit %d reached" % arguments["max_generations"]
    if reason == MAX_EVALUATIONS:
        return ("evaluation limit %d reached (one more generation would pass it)"
                % arguments["max_evaluations"])
    if reason == TOLFUN:
        return "the best qualities lay within tolfun %g of each other" % arguments["tolfun"]
    if reason == TOLX:
        return "every coordinate's step fell below tolx %g" % arguments["tolx"]
    if reason == TIMEOUT:
        return "timeout of %g seconds reached" % timeout
    return "stopped by the callback"


class _Verbose:
    """Progress on standard error: a line when a second has passed since
    the last one, and at the end of each run."""

    def __init__(self) -> None:
        self.last = -math.inf

    def show(self, e: HistoryEntry, opt: Optimizer, end: Optional[str] = None) -> None:
        now = _clock()
        if end is None and now - self.last < 1.0:
            return
        self.last = now
        sys.stderr.write("kavrex: run %d, generation %d, %d evaluations, best %.6g, sigma %.3g%s\n"
                         % (e.run, e.generation, e.evaluations, e.best_so_far, opt.step_size,
                            "" if end is None else ": " + end))
        sys.stderr.flush()


class _Log(_log.Trace):
    """The trace file kavrex-demo writes with --trace, written as the run goes."""

    def replay(self, progress: "_Progress") -> None:
        """Writes what a resumed call had done, as the call wrote it then."""
        run = None
        for e in progress.history:
            if e.run != run:
                run = e.run
                self.start_run(run, progress.seeds[run], progress.popsize_of(run))
            self.write(e)


def _run_popsize(first: int, factor: float, run: int) -> int:
    if run == 0:
        return first
    # The growth stops at the largest count the library takes, where the
    # schedule would otherwise end the call at that restart.
    try:
        grown = first * factor ** run
    except OverflowError:
        return _arguments.POPSIZE_MAX
    return max(2, int(round(min(grown, _arguments.POPSIZE_MAX))))


def _stops(callback: Callable[[Optimizer], Any], opt: Optimizer) -> bool:
    """Whether the callback asks to stop: by returning a true value, as
    scipy reads it (True, numpy.bool_(True), 1), or by raising StopIteration."""
    try:
        answer = callback(opt)
    except StopIteration:
        return True
    try:
        return bool(answer)
    except ValueError:
        raise TypeError("callback returned %r, which is neither true nor false: return True to"
                        " stop, None or False to go on" % (answer,)) from None


class _Progress:
    """What a minimisation has done so far: all a checkpoint keeps beside
    the open run."""

    def __init__(self, arguments: Dict[str, Any], first_seed: int) -> None:
        self.arguments = arguments
        self.seeds = [first_seed]          # of the runs started so far
        self.run = 0                       # the current run
        self.history: List[HistoryEntry] = []
        self.runs: List[RunRecord] = []
        self.best_x: Optional[np.ndarray] = None
        self.best_q = math.nan
        self.evaluations = 0
        self.reason: Optional[str] = MIN_STEP_SIZE
        self.message = ""
        self.done = False
        self.kept = _Kept(0, 0, 0)         # of the history, in the history file
        self.started = _clock()            # less the time of the calls resumed from
        self.timeout: Optional[float] = None

    def elapsed(self) -> float:
        return _clock() - self.started

    def seed_of(self, run: int) -> int:
        while len(self.seeds) <= run:
            given = self.arguments["seed"]
            self.seeds.append(_arguments.seed(None) if given is None else
                              (self.seeds[0] + len(self.seeds) * _SEED_STEP)
                              % (_arguments.SEED_MAX + 1))
        return self.seeds[run]

    def popsize_of(self, run: int) -> int:
        return _run_popsize(self.arguments["popsize"], self.arguments["popsize_factor"], run)

    def save(self, path: Union[str, os.PathLike], opt: Optional[Optimizer]) -> None:
        self.kept = _append_history(path, self.history, self.kept)
        fields = {
            "kind": "minimize", "arguments": self.arguments, "seeds": self.seeds,
            "run": self.run, "evaluations": self.evaluations, "best_q": self.best_q,
            "best_x": None if self.best_x is None else self.best_x.tolist(),
            "history": self.kept._asdict(),
            "elapsed": None if self.timeout is None else self.elapsed(),
            "runs": [list(r[:6]) + [list(r.x), r.stop_reason] for r in self.runs],
            "reason": self.reason, "message": self.message, "done": self.done,
            "optimizer": None,
        }
        run = b""
        if opt is not None:
            fields["optimizer"], run = opt._snapshot("save", "save")
        _checkpoint.write(path, _checkpoint.pack(fields, run))

    @classmethod
    def read(cls, path: Union[str, os.PathLike],
             arguments: Dict[str, Any]) -> Tuple["_Progress", Optional[Optimizer]]:
        what = "checkpoint %s" % (path,)
        with open(path, "rb") as f:
            fields, run = _checkpoint.unpack(f.read(), what, "minimize")
        _check_same_problem(what, fields.get("arguments"), arguments)
        progress = cls(dict(arguments, **fields["arguments"]), 0)
        try:
            progress.seeds = [_arguments.seed(_arguments.integer("seed", s))
                              for s in fields["seeds"]]
            progress.run = _arguments.integer("run", fields["run"])
            progress.evaluations = _arguments.integer("evaluations", fields["evaluations"])
            progress.best_q = float(fields["best_q"])
            progress.best_x = None if fields["best_x"] is None else np.array(
                fields["best_x"], dtype=float)
            history = fields["history"]
            if isinstance(history, dict):
                progress.kept = _Kept(*(_arguments.integer(k, history[k]) for k in _Kept._fields))
                history = _read_history(path, progress.kept)
            progress.history = [HistoryEntry(int(g), int(e), float(q), float(b), float(s),
                                             tuple(map(float, x)), int(r))
                                for g, e, q, b, s, x, r in history]
            progress.started = _clock() - _arguments.number("elapsed", fields.get("elapsed") or 0.0)
            progress.runs = [RunRecord(int(r), int(s), int(p), int(g), int(e), float(q),
                                       tuple(map(float, x)), str(why))
                             for r, s, p, g, e, q, x, why in fields["runs"]]
            progress.reason, progress.message = fields["reason"], str(fields["message"])
            progress.done = bool(fields["done"])
            state = fields["optimizer"]
            if not (len(progress.seeds) > progress.run >= len(progress.runs) - 1
                    and all(e.run < len(progress.seeds) for e in progress.history)
                    and (state is None or not progress.done)):
                raise ValueError("runs that disagree")
        except (KeyError, TypeError, ValueError) as e:
            raise CheckpointError("%s holds a minimisation's state this package does not"
                                  " write (%s)" % (what, e)) from None
        if state is None:
            return progress, None
        return progress, Optimizer._restored(state, run, what)

    def result(self, function: Optional[str] = None) -> OptimizeResult:
        reason = self.reason
        return OptimizeResult(
            x=self.best_x,
            fun=self.best_q,
            evaluations=self.evaluations,
            generations=len(self.history),
            stop_reason=reason,
            message=self.message,
            success=reason == TARGET or (self.arguments["target"] is None
                                         and reason in CONVERGED),
            seed=self.seeds[0],
            history=list(self.history),
            runs=list(self.runs),
            function=function,
        )


class _Kept(NamedTuple):
    """How much of the history the history file holds for a checkpoint."""

    entries: int
    bytes: int
    crc32: int


def _history_path(checkpoint: Union[str, os.PathLike]) -> str:
    return os.fspath(checkpoint) + ".history"


def _append_history(checkpoint: Union[str, os.PathLike], history: List[HistoryEntry],
                    kept: _Kept) -> _Kept:
    """Appends the entries the history file lacks, one JSON list a line, and
    puts them on the disk before the checkpoint that counts them is
    written: what a checkpoint counts is always there, and whatever a crash
    left beyond it is cut off by the next save.  So a save costs the same
    at generation 5,000 as at 50."""
    text = "".join(json.dumps(list(e[:5]) + [list(e.x), e.run], separators=(",", ":")) + "\n"
                   for e in history[kept.entries:]).encode("utf-8")
    handle = os.open(_history_path(checkpoint), os.O_RDWR | os.O_CREAT | getattr(os, "O_BINARY", 0),
                     0o666)
    try:
        os.ftruncate(handle, kept.bytes)
        os.lseek(handle, kept.bytes, os.SEEK_SET)
        os.write(handle, text)
        os.fsync(handle)
    finally:
        os.close(handle)
    return _Kept(len(history), kept.bytes + len(text), zlib.crc32(text, kept.crc32))


def _read_history(checkpoint: Union[str, os.PathLike], kept: _Kept) -> List[Any]:
    path = _history_path(checkpoint)
    try:
        with open(path, "rb") as f:
            data = f.read(kept.bytes)
    except OSError as e:
        raise CheckpointError("checkpoint %s: its history file %s cannot be read (%s); it is"
                              " written beside the checkpoint and kept with it"
                              % (checkpoint, path, e.strerror)) from None
    if len(data) != kept.bytes or zlib.crc32(data) != kept.crc32:
        raise CheckpointError("checkpoint %s: its history file %s is damaged or truncated (its"
                              " CRC-32 does not match)" % (checkpoint, path))
    lines = data.decode("utf-8").splitlines()
    if len(lines) != kept.entries:
        raise ValueError("a history file of another length")
    return [json.loads(line) for line in lines]


# The arguments a checkpoint must have been written with, in the order
# their differences are told.
_PROBLEM = ("n", "x0", "lower", "upper", "spread", "sigma0", "popsize", "popsize_factor",
            "restarts", "seed", "max_generations", "max_evaluations", "target", "min_step_size",
            "tolfun", "tolx", "portable")
# Those a checkpoint of an earlier release lacks: their default then.
_LATER = ("sigma0", "tolfun", "tolx")


def _check_same_problem(what: str, saved: Any, arguments: Dict[str, Any]) -> None:
    if not isinstance(saved, dict) or not (set(_PROBLEM) - set(_LATER) <= set(saved)
                                           <= set(_PROBLEM)):
        raise CheckpointError("%s holds no arguments of a minimisation" % what)
    for name in _PROBLEM:
        there, here = saved.get(name), arguments[name]
        if name == "seed" and here is None:
            continue  # the checkpoint's seeds go on
        if json.dumps(there) == json.dumps(here):
            continue
        if name == "n":
            difference = "N is %s there, %d in this call" % (there, here)
        elif isinstance(here, list) and isinstance(there, list) and len(there) == len(here):
            i = next(i for i, (a, b) in enumerate(zip(there, here))
                     if json.dumps(a) != json.dumps(b))
            difference = "%s[%d] is %r there, %r in this call" % (name, i, there[i], here[i])
        else:
            difference = "%s is %r there, %r in this call" % (name, there, here)
        raise CheckpointError(
            "%s was written for another problem: %s; call minimize with the arguments it was"
            " written with, or give another checkpoint file" % (what, difference)
        )


def _evaluate(opt: Optimizer, f: Callable[[np.ndarray], float], map: Callable[..., Any],
              progress: _Progress) -> HistoryEntry:
    """One generation: asks, evaluates, tells, and records it."""
    sigma = opt.step_size
    candidates = opt.ask()
    qualities = list(map(f, list(candidates)))
    if len(qualities) != len(candidates):
        raise ArgumentError(
            "map returned %d qualities for %d candidates" % (len(qualities), len(candidates))
        )
    qualities = [_resolved(q, k) for k, q in enumerate(qualities)]
    top = opt.tell(qualities)[0]
    progress.evaluations += len(candidates)
    if progress.best_x is None or better(qualities[top], progress.best_q):
        progress.best_q, progress.best_x = qualities[top], candidates[top].copy()
    entry = HistoryEntry(len(progress.history) + 1, progress.evaluations, qualities[top],
                         progress.best_q, sigma, tuple(progress.best_x.tolist()),
                         progress.run)
    progress.history.append(entry)
    return entry


def minimize(
    f: Callable[[np.ndarray], float],
    x0: ArrayLike,
    lower: Optional[ArrayLike] = None,
    upper: Optional[ArrayLike] = None,
    spread: Optional[ArrayLike] = None,
    popsize: Optional[int] = None,
    max_generations: Optional[int] = 1000,
    target: Optional[float] = None,
    min_step_size: float = 1e-12,
    map: Optional[Callable[..., Iterable[Any]]] = None,
    seed: Optional[int] = None,
    *,
    bounds: Optional[Iterable[Tuple[float, float]]] = None,
    max_evaluations: Optional[int] = None,
    callback: Optional[Callable[[Optimizer], Any]] = None,
    log: Optional[Union[str, os.PathLike]] = None,
    restarts: int = 0,
    popsize_factor: float = 2.0,
    checkpoint: Optional[Union[str, os.PathLike]] = None,
    checkpoint_every: int = 10,
    portable: bool = False,
    sigma0: Optional[ArrayLike] = None,
    tolfun: Optional[float] = None,
    tolx: Optional[float] = None,
    timeout: Optional[float] = None,
    verbose: Optional[bool] = None,
) -> OptimizeResult:
    """Minimises f over the box [lower, upper], starting at x0.

    f                a function of one 1-D numpy array returning a number
                     (NaN for a point it cannot evaluate: it ranks last);
    lower, upper     the box, as for Optimizer, or bounds=[(lo, hi), ...];
    spread, sigma0   the first step, as for Optimizer: spread in angle units
                     or sigma0 in the parameters' (one of them; spread=10
                     when neither is given);
    popsize          as for Optimizer;
    max_generations  stop after this many generations in all (None: no limit);
    max_evaluations  stop before one more generation would pass this many
                     evaluations in all (None: no limit);
    target           stop as soon as a quality at or below it is found;
    min_step_size    a run ends when its step size sigma falls below it;
    tolfun, tolx     further ends of a run, as for Optimizer: its best
                     qualities flat within tolfun, its steps in x below tolx;
    timeout          stop the whole call after this many seconds of wall
                     time (a resumed call counts the time up to its last
                     checkpoint);
    callback         called with the Optimizer after each generation (its
                     best_x, best_f, evaluations, generation, step_size);
                     a true result (True, numpy.bool_(True), 1) or raising
                     StopIteration stops the minimisation, as in scipy;
    map              map-like callable used to evaluate each generation,
                     map(f, candidates), returning numbers or futures (with
                     a .result() method); the built-in map when None;
    seed             as for Optimizer: None for a fresh seed from the
                     operating system, an integer to replay the call;
    log              path of a trace CSV to write as the run goes (the
                     format of kavrex-demo --trace);
    restarts         how many further runs may start after a run ends on
                     its step size, tolfun or tolx, each with a new seed
                     and popsize multiplied by popsize_factor (up to
                     1,000,000, the largest the library takes); the best over all runs
                     is returned;
    checkpoint       path of a file that keeps the call's whole state,
                     written every checkpoint_every generations and at the
                     end, each time replaced at once; when it exists at the
                     start, the call resumes from it and ends as the call
                     that wrote it would have (a checkpoint of other
                     arguments is refused with CheckpointError);
                     the history goes to a file beside it, PATH.history,
                     appended rather than rewritten: keep the two together;
    portable         as for Optimizer: the same runs on every platform;
    verbose          a progress line on standard error about once a second
                     and at the end of each run; None (the default) shows
                     it when standard error is a terminal, not in a pipe.
    Returns an OptimizeResult; its runs say which stop ended each run.  An exception raised by f (or map) ends the
    run and propagates.
    """
    max_generations = None if max_generations is None else _arguments.integer(
        "max_generations", max_generations)
    if max_generations is not None and max_generations < 1:
        raise ArgumentError(
            "max_generations is %d: at least one generation is needed" % max_generations
        )
    if target is not None:
        target = _arguments.number("target", target)
        if math.isnan(target):
            raise ArgumentError("target is NaN: give a number or None")
    min_step_size = _arguments.number("min_step_size", min_step_size)
    if math.isnan(min_step_size):
        raise ArgumentError("min_step_size is NaN: give a number (0 never stops)")
    restarts = _arguments.integer("restarts", restarts)
    if restarts < 0:
        raise ArgumentError("restarts is %d: give 0 or more" % restarts)
    popsize_factor = _arguments.number("popsize_factor", popsize_factor)
    if not (1.0 <= popsize_factor <= 1e6):
        raise ArgumentError("popsize_factor is %r: give a number from 1 to 1e6" % popsize_factor)
    checkpoint_every = _arguments.integer("checkpoint_every", checkpoint_every)
    if checkpoint_every < 1:
        raise ArgumentError("checkpoint_every is %d: give 1 or more generations"
                            % checkpoint_every)
    max_evaluations = _arguments.limit("max_evaluations", max_evaluations)
    portable = _arguments.flag("portable", portable)
    first_popsize = _arguments.popsize(popsize)
    given_seed = None if seed is None else _arguments.seed(seed)
    x0 = _arguments.start(x0)
    n = len(x0)
    lower, upper = _arguments.box(lower, upper, bounds, n)
    _arguments.warn_outside(x0, lower, upper, stacklevel=2)
    spread = _arguments.first_spread(spread, sigma0, x0, lower, upper)
    limits = {name: _arguments.threshold(name, value, "a number (0 never stops)")
              for name, value in (("tolfun", tolfun), ("tolx", tolx))}
    timeout = _arguments.threshold("timeout", timeout, "a number of seconds")
    if verbose is None:
        verbose = sys.stderr is not None and sys.stderr.isatty()
    verbose = _Verbose() if _arguments.flag("verbose", verbose) else None
    if map is None:
        map = builtins.map
    if not callable(f):
        raise TypeError("f must be callable, not %r" % (f,))
    if not callable(map):
        raise TypeError("map must be callable, not %r" % (map,))
    if callback is not None and not callable(callback):
        raise TypeError("callback must be callable, not %r" % (callback,))

    arguments = {
        "n": n, "x0": x0.tolist(), "lower": lower.tolist(), "upper": upper.tolist(),
        "spread": None if sigma0 is not None else spread.tolist(),
        "sigma0": None if sigma0 is None else _arguments.vector("sigma0", sigma0, n).tolist(),
        "popsize": first_popsize, "popsize_factor": popsize_factor,
        "restarts": restarts, "seed": given_seed, "max_generations": max_generations,
        "max_evaluations": max_evaluations, "target": target, "min_step_size": min_step_size,
        "tolfun": limits["tolfun"], "tolx": limits["tolx"], "portable": portable,
    }
    start = np.clip(x0, np.minimum(lower, upper), np.maximum(lower, upper))  # warned above
    # Opened before the run starts, so that a bad path ends nothing.
    trace = None if log is None else _Log(log, n)
    opt: Optional[Optimizer] = None
    try:
        if checkpoint is not None and os.path.exists(checkpoint):
            progress, opt = _Progress.read(checkpoint, arguments)
        else:
            progress = _Progress(arguments, _arguments.seed(given_seed))
        progress.timeout = timeout
        if trace is not None:
            trace.replay(progress)
        for run in range(progress.run, restarts + 1 if not progress.done else 0):
            if opt is None:
                lam = progress.popsize_of(run)
                left_generations = (None if max_generations is None
                                    else max_generations - len(progress.history))
                left_evaluations = (None if max_evaluations is None
                                    else max_evaluations - progress.evaluations)
                # A restart the budget has no room for ends the call on the budget.
                if run > 0 and left_generations == 0:
                    progress.reason = MAX_GENERATIONS
                    progress.message = "generation limit %d reached" % max_generations
                    break
                if run > 0 and left_evaluations is not None and left_evaluations < lam:
                    progress.reason = MAX_EVALUATIONS
                    progress.message = ("evaluation limit %d reached (a restart of popsize %d"
                                        " would pass it)" % (max_evaluations, lam))
                    break
                opt = Optimizer(start, lower, upper, spread, lam, progress.seed_of(run),
                                target=target, max_generations=left_generations,
                                max_evaluations=left_evaluations, min_step_size=min_step_size,
                                tolfun=limits["tolfun"], tolx=limits["tolx"], portable=portable)
                progress.run = run
                if trace is not None:
                    trace.start_run(run, opt.seed, lam)
            with opt:
                while True:
                    entry = _evaluate(opt, f, map, progress)
                    if trace is not None:
                        trace.write(entry)
                    if callback is not None and _stops(callback, opt):
                        opt.stop()
                    if timeout is not None and progress.elapsed() >= timeout:
                        opt.stop(TIMEOUT)
                    progress.reason = opt.stop_reason
                    if progress.reason is not None:
                        if verbose is not None:
                            verbose.show(entry, opt, progress.reason)
                        break
                    if verbose is not None:
                        verbose.show(entry, opt)
                    if checkpoint is not None and entry.generation % checkpoint_every == 0:
                        progress.save(checkpoint, opt)
                progress.message = _message(progress.reason, opt, arguments, timeout)
                progress.runs.append(RunRecord(run, opt.seed, opt.popsize,
                                               opt.evaluations // opt.popsize, opt.evaluations,
                                               opt.best_f, tuple(opt.best_x.tolist()),
                                               progress.reason))
            opt = None
            if progress.reason not in CONVERGED:
                break
        if not progress.done:
            progress.done = True
            if len(progress.runs) > 1:
                progress.message += "; best of %d runs" % len(progress.runs)
            if checkpoint is not None:
                progress.save(checkpoint, None)
    finally:
        if opt is not None:
            opt.close()
        if trace is not None:
            trace.close()
    return progress.result(getattr(f, "__qualname__", None) or getattr(f, "__name__", None))
