"""Ask/tell access to one run of the library.

    with Optimizer(x0, lower, upper, spread=10.0, min_step_size=1e-10) as opt:
        while not opt.should_stop():
            candidates = opt.ask()                  # popsize x N numpy array
            opt.tell([f(x) for x in candidates])
    print(opt.best_x, opt.best_f, opt.stop_reason)

Every Optimizer has a run object of the library to itself, so any number
may be open at once, in one thread or in many: the library takes no lock,
and ctypes lets go of the interpreter lock during each call, so the
library's work in different threads runs in parallel.  One Optimizer serves
one thread at a time: a call while another thread is inside a call of the
same Optimizer raises ConcurrentUseError rather than waiting.
"""

from __future__ import annotations

import ctypes
import math
import os
import struct
import threading
import time
import weakref
from typing import Any, Dict, List, Optional, Sequence, Tuple, Union

import numpy as np

from . import _arguments, _checkpoint, _library, _log
from ._arguments import ArrayLike
from ._ranking import better, rank
from .errors import (ArgumentError, CheckpointError, ConcurrentUseError, RefusedError,
                     RunClosedError)

# Stop reasons, in the order they are checked.
TARGET = "target"
CALLBACK = "callback"
MAX_GENERATIONS = "max_generations"
MAX_EVALUATIONS = "max_evaluations"
MIN_STEP_SIZE = "min_step_size"
TOLFUN = "tolfun"
TOLX = "tolx"
TIMEOUT = "timeout"

# The stops a run ends on because it has converged where it is, so that a
# restart elsewhere may still find more.
CONVERGED = (MIN_STEP_SIZE, TOLFUN, TOLX)

# Wall time, for timeout; a name of its own so that tests can set the clock.
_clock = time.monotonic


class _OneThread:
    """Admits one thread at a time into the calls of one Optimizer and
    refuses a second at once: waiting would only hide a host's race on the
    run's order of ask and tell."""

    __slots__ = ("_lock", "_inside")

    def __init__(self) -> None:
        self._lock = threading.Lock()
        self._inside: Optional[str] = None

    def enter(self, what: str) -> bool:
        if not self._lock.acquire(blocking=False):
            return False
        self._inside = what
        return True

    def leave(self) -> None:
        self._inside = None
        self._lock.release()

    def __call__(self, what: str) -> "_OneThread":
        if not self.enter(what):
            inside = self._inside  # read once: the other thread may be leaving
            raise ConcurrentUseError(
                "Optimizer.%s while another thread is in %s of the same Optimizer: one"
                " Optimizer serves one thread at a time; give each thread an Optimizer of"
                " its own" % (what, "a call" if inside is None else "Optimizer." + inside)
            )
        return self

    def __enter__(self) -> "_OneThread":
        return self

    def __exit__(self, *exc: Any) -> bool:
        self.leave()
        return False


def _release(free_lauf, lauf, guard):
    # The finalizer of an Optimizer dropped without close(), or left open at
    # the interpreter's exit.  No thread can be inside a call of a collected
    # Optimizer, but at exit a daemon thread may be: its object is then left
    # to the operating system rather than freed under it.
    if guard.enter("close"):
        try:
            free_lauf(lauf)
        finally:
            guard.leave()


class Optimizer:
    """One run of the strategy: candidates in the box [lower, upper].

    x0        start point, one value per parameter (a value on or beyond a
              bound starts at that bound);
    lower,    the bounds per parameter (a single number for all), lower <=
    upper     upper; equal bounds fix a parameter;
    bounds    the box as scipy gives it, [(lower, upper), ...] one pair per
              parameter, in place of lower and upper;
    spread    initial spread per parameter (a single number for all), > 0,
              in the library's angle units: the whole interval spans pi,
              and the first generation's spread is spread times the
              starting step size of 0.01; 10 when neither it nor sigma0
              is given;
    sigma0    the first step in the parameters' own units instead (a
              single number or one per parameter, > 0), as pycma's and
              cmaes' sigma0: the first generation's candidates spread
              about sigma0 around x0.  Converted to spread with the box
              map's slope at x0; where x0 sits on a bound (slope 0) the
              angle step whose fold-back moves x by sigma0 is taken, and
              the smaller of both near one.  Give spread or sigma0, not both;
    popsize   candidates per generation (lambda), at least 2; None for the
              library's default of 10;
    seed      the run's seed, 0 to 2**32 - 1: equal seeds give equal runs
              for equal arguments and rankings; None for a fresh seed from
              the operating system.  The seed used is in .seed.
    target, max_generations, max_evaluations, min_step_size
              the stop rules should_stop() checks; None for none.  The
              evaluation limit is never passed: the run stops when one more
              generation would pass it.
    tolfun    stop when the best qualities of the last 10 + ceil(30 N /
              popsize) generations lie within tolfun of each other, and so
              do all qualities of the last generation told (pycma's rule,
              over cmaes' window: pycma can stop before the window is full);
    tolx      stop when, in every coordinate, the current generation's
              candidates spread less than tolx (their standard deviation,
              in the parameters' units, with the box's fold at a bound
              included; pycma and cmaes compare sigma sqrt(C_ii) and
              sigma p_c instead, which are in angle units here);
    timeout   stop after this many seconds of wall time since the
              Optimizer was made (a loaded one counts on from its save), as
              pycma's timeout;
    log       path of a trace CSV written as the run goes, one row a tell,
              the columns of minimize's log (a loaded or unpickled
              Optimizer writes none);
    portable  True: the run computes its few mathematical functions with
              the library's own, so a seed gives the same run, bit for bit,
              on every platform and processor (False, the default: the C
              run-time's, whose last bits differ between platforms).

    Each Optimizer has a run of its own; any number may be open at once, in
    any threads.  close() (or the end of a with block) releases the run,
    and so does dropping the Optimizer or the interpreter's exit.  One
    Optimizer serves one thread at a time (ConcurrentUseError otherwise).
    An open Optimizer pickles (and copies) with its whole state, and save()
    and Optimizer.load() keep it in a file: the run goes on bit for bit as
    it would have.
    """

    def __init__(
        self,
        x0: ArrayLike,
        lower: Optional[ArrayLike] = None,
        upper: Optional[ArrayLike] = None,
        spread: Optional[ArrayLike] = None,
        popsize: Optional[int] = None,
        seed: Optional[int] = None,
        *,
        bounds: Optional[Sequence[Sequence[float]]] = None,
        sigma0: Optional[ArrayLike] = None,
        target: Optional[float] = None,
        max_generations: Optional[int] = None,
        max_evaluations: Optional[int] = None,
        min_step_size: Optional[float] = None,
        tolfun: Optional[float] = None,
        tolx: Optional[float] = None,
        timeout: Optional[float] = None,
        portable: bool = False,
        log: Optional[Union[str, os.PathLike]] = None,
    ) -> None:
        portable = _arguments.flag("portable", portable)
        x0 = _arguments.start(x0)
        n = len(x0)
        lower, upper = _arguments.box(lower, upper, bounds, n)
        _arguments.warn_outside(x0, lower, upper, stacklevel=2)
        spread = _arguments.first_spread(spread, sigma0, x0, lower, upper)
        count = _arguments.popsize(popsize)
        seed = _arguments.seed(seed)
        limits = _limits(target, max_generations, max_evaluations, min_step_size, count,
                         tolfun, tolx, timeout)

        vector = ctypes.c_double * n
        # The host's side of the generation, had before the run starts so
        # that a popsize too large for memory fails without leaving a run.
        records = (_library.Nachkommen * count)()
        lib = _library.library()
        lauf = _new_run_object(lib)
        try:
            lib.set_AnzahlMaximaleNachkommen_r(lauf, count)
            lib.set_Saatwert_r(lauf, seed)
            lib.set_Rechenweise_r(lauf, 1 if portable else 0)
            started = lib.set_Startwerte_r(
                lauf, vector(*x0), vector(*lower), vector(*upper), None, vector(*spread), None, n
            )
        except BaseException:
            lib.free_Lauf(lauf)
            raise
        if not started:
            # Everything the library checks has been checked here and the
            # object is fresh: its memory ran out.
            lib.free_Lauf(lauf)
            raise RefusedError(
                "the library refused to start a run of %d parameters and %d candidates"
                " (out of memory?)" % (n, count)
            )
        try:
            trace = None if log is None else _log.Trace(log, n)
        except BaseException:
            lib.free_Lauf(lauf)  # a bad path leaves no run
            raise
        self._adopt(lib, lauf, records, n, seed, limits)
        self._lower, self._upper = lower, upper
        self._trace = trace
        if trace is not None:
            trace.start_run(0, seed, count)

    def _adopt(self, lib: Any, lauf: int, records: Any, n: int, seed: int,
               limits: Dict[str, Any]) -> None:
        """Takes on lauf, a run object with a run, as this Optimizer's,
        freshly started."""
        self._lib = lib
        self._lauf = lauf
        self._guard = _OneThread()
        self._finalizer = weakref.finalize(self, _release, lib.free_Lauf, lauf, self._guard)
        self._n = n
        self._seed = seed
        # A run keeps its way to the end, and a loaded one brings its own.
        self._portable = lib.get_Rechenweise_r(lauf) == 1
        self._lambda = len(records)
        self._records = records
        self._served = min(self._lambda, lib.get_AnzahlMaximaleNachkommen_r(lauf))
        self._row = ctypes.c_double * n
        self._indices = ctypes.c_int * self._lambda
        self._target = limits["target"]
        self._max_generations = limits["max_generations"]
        self._max_evaluations = limits["max_evaluations"]
        self._min_step_size = limits["min_step_size"]
        self._tolfun = limits["tolfun"]
        self._tolx = limits["tolx"]
        self._timeout = limits["timeout"]
        self._started = _clock()
        self._bests: List[float] = []         # best of each generation, the tolfun window
        self._last_qualities: List[float] = []
        self._spread_x: Optional[np.ndarray] = None  # of the current generation, for tolx
        self._injected: List[np.ndarray] = []  # points for the next generation's first rows
        self._trace: Optional[_log.Trace] = None
        self._lower = self._upper = None
        self._last_generation: Optional[int] = None
        self._last_step_size: Optional[float] = None
        self._pending: Optional[np.ndarray] = None
        self._evaluations = 0
        self._told = 0
        self._best_x: Optional[np.ndarray] = None
        self._best_f = math.nan
        self._stop_requested: Optional[str] = None

    # -- the run -------------------------------------------------------

    def ask(self) -> np.ndarray:
        """The current generation's candidates in box space: a new
        popsize x N array; asking again before tell gives the same values.
        Points given to inject() since the last ask are its first rows."""
        with self._guard("ask"):
            self._check_open("ask")
            if self._pending is None and self._injected:
                for k, point in enumerate(self._injected):
                    self._insert(point, k, "inject")
                self._injected = []
            candidates = self._candidates()
            self._pending = candidates.copy()
            return candidates

    def inject(self, points: Any) -> None:
        """Puts points (one point, or a sequence of them; each N values
        inside the box) into the next generation asked for: they become
        its first candidates, in place of the library's, and the run adapts
        to them as to its own (a known good point, a repaired candidate, a
        migrant from another run).  Up to popsize points may wait at once;
        after an ask they wait for the generation after the next tell, as
        in pycma."""
        with self._guard("inject"):
            self._check_open("inject")
            array = np.asarray(points, dtype=float) if not isinstance(points, (str, bytes)) \
                else None
            if array is not None and array.ndim == 1:
                array = array[np.newaxis, :]
            if array is None or array.ndim != 2 or array.shape[1] != self._n:
                raise ArgumentError(
                    "points has the shape %s: give one point of %d values or a sequence of"
                    " them" % (np.shape(points), self._n))
            if len(self._injected) + len(array) > self._lambda:
                raise ArgumentError(
                    "inject of %d points, with %d waiting: a generation has only %d candidates"
                    % (len(array), len(self._injected), self._lambda))
            for j, point in enumerate(array):
                self._check_point("points[%d]" % j, point)
            self._injected.extend(point.copy() for point in array)

    def _check_point(self, name: str, point: np.ndarray) -> None:
        """An ArgumentError naming the first coordinate of point that is not
        finite or lies outside its box."""
        bad = np.flatnonzero(~np.isfinite(point))
        if bad.size:
            i = int(bad[0])
            raise ArgumentError("%s[%d] is %r: every value must be finite" % (name, i, point[i]))
        if self._lower is None:
            return
        lo, hi = np.minimum(self._lower, self._upper), np.maximum(self._lower, self._upper)
        bad = np.flatnonzero((point < lo) | (point > hi))
        if bad.size:
            i = int(bad[0])
            raise ArgumentError("%s[%d] is %r, outside its box [%r, %r]: give points inside the"
                                " box" % (name, i, point[i], lo[i], hi[i]))

    def _insert(self, point: np.ndarray, k: int, what: str) -> None:
        row = self._row(*point)
        if not self._lib.set_Nachkommen_y_r(self._lauf, row, k):
            raise RefusedError(
                "%s: the library refused the point %r as candidate %d (outside its box, or so"
                " far from the mean in units of the current step that the run could not adapt"
                " to it)" % (what, point.tolist(), k))

    def _candidates(self) -> np.ndarray:
        candidates = np.empty((self._lambda, self._n))
        # The rows the row accessor serves it copies straight into the
        # array, much faster than reading the records; those only for the
        # rows beyond.
        lib, lauf, row = self._lib, self._lauf, self._row
        address, stride = candidates.ctypes.data, candidates.strides[0]
        done = all(lib.get_Nachkommen_y_r(lauf, row.from_address(address + k * stride), k)
                   for k in range(self._served))
        if self._lambda > self._served:
            done = done and lib.get_Nachkommen_r(lauf, self._records)
            for values, record in zip(candidates[self._served:], self._records[self._served:]):
                _copy_column(record.y, values)
        if not done:
            raise RefusedError(
                "the library has no run for this Optimizer (freeDll_r called on its run"
                " object directly?)"
            )
        return candidates

    def tell(self, qualities: Union[Sequence[float], np.ndarray],
             candidates: Optional[Any] = None) -> List[int]:
        """Ranks the generation last asked for by its qualities (smaller is
        better, NaN ranks last, ties keep their order), reports the ranking,
        and moves on to the next generation.  Returns the ranking, best first.

        candidates: the popsize x N points actually evaluated, when they
        are not exactly the ones asked for (rounded, repaired, replaced), as
        cmaes' tell takes them: rows equal to the asked ones go as they
        are, the others take the place of the library's candidates, and
        best_x is always the point whose quality is best_f.
        """
        with self._guard("tell"):
            self._check_open("tell")
            if self._pending is None:
                raise ArgumentError(
                    "tell without a pending ask: call ask() for generation %d's candidates"
                    " first, then tell their qualities once" % (self._told + 1)
                )
            values = _arguments.numbers("qualities", qualities, per="candidate")
            if len(values) != self._lambda:
                raise ArgumentError(
                    "qualities has %d values, but the generation has %d candidates"
                    % (len(values), self._lambda)
                )
            if self._lib.get_GenerationNummer_r(self._lauf) == _arguments.INT_MAX:
                raise RefusedError(
                    "tell at generation %d, the last one the library counts: the run cannot go"
                    " on, but its state can still be read and saved" % _arguments.INT_MAX
                )
            told = self._pending
            if candidates is not None:
                told = self._told_points(candidates)
            ranking = rank(values)
            sigma = self._lib.get_Schrittweite_r(self._lauf)  # the one the generation was drawn with
            if not self._lib.set_BesteNachkommen_r(self._lauf, self._indices(*ranking),
                                                    self._lambda):
                raise RefusedError("set_BesteNachkommen refused the ranking %r" % (ranking,))
            top = ranking[0]
            if self._best_x is None or better(values[top], self._best_f):
                self._best_f = float(values[top])
                self._best_x = told[top].copy()
            self._pending = None
            self._spread_x = None
            self._evaluations += self._lambda
            self._told += 1
            self._bests = (self._bests + [float(values[top])])[-self._window():]
            self._last_qualities = [float(q) for q in values]
            if self._trace is not None:
                self._trace.write(_log.entry(self._told, self._evaluations, float(values[top]),
                                             self._best_f, sigma, self._best_x))
            return ranking

    def _told_points(self, candidates: Any) -> np.ndarray:
        """The evaluated points as an array, each row that differs from the
        asked one put into the generation."""
        points = np.asarray(candidates, dtype=float) if not isinstance(candidates, (str, bytes)) \
            else None
        if points is None or points.shape != (self._lambda, self._n):
            raise ArgumentError(
                "candidates has the shape %s, but the generation has %d candidates of %d"
                " values" % (np.shape(candidates), self._lambda, self._n))
        changed = [k for k in range(self._lambda)
                   if not np.array_equal(points[k], self._pending[k])]
        for k in changed:
            self._check_point("candidates[%d]" % k, points[k])
        for k in changed:
            self._insert(points[k], k, "tell")
        return points.copy()

    def _window(self) -> int:
        """The generations tolfun looks back over: cmaes' 10 + ceil(30 N / popsize)."""
        return 10 + -(-30 * self._n // self._lambda)

    def stop(self, reason: str = CALLBACK) -> None:
        """Asks the run to stop: should_stop() is True from now on, with reason."""
        self._stop_requested = str(reason)

    def should_stop(self) -> bool:
        """Whether one of the stop rules holds (see stop_reason)."""
        return self.stop_reason is not None

    @property
    def stop_reason(self) -> Optional[str]:
        """The first stop rule that holds, named by its argument: in the
        order target, a stop() request, max_generations, max_evaluations,
        min_step_size, tolfun, tolx, timeout; None while the run may go on."""
        if self._target is not None and self._best_f <= self._target:
            return TARGET
        if self._stop_requested is not None:
            return self._stop_requested
        if self._max_generations is not None and self._told >= self._max_generations:
            return MAX_GENERATIONS
        if (self._max_evaluations is not None
                and self._evaluations + self._lambda > self._max_evaluations):
            return MAX_EVALUATIONS
        if self._min_step_size is not None and not self.step_size >= self._min_step_size:
            return MIN_STEP_SIZE  # a NaN step size stops too
        if self._tolfun is not None and self._flat(self._tolfun):
            return TOLFUN
        if self._tolx is not None:
            spread = self._current_spread()
            if spread is not None and bool(np.all(spread < self._tolx)):
                return TOLX
        if self._timeout is not None and self.elapsed >= self._timeout:
            return TIMEOUT
        return None

    def _flat(self, tolfun: float) -> bool:
        """tolfun's rule: the window full, its bests and the last told
        qualities each within tolfun (a NaN among them never is)."""
        if len(self._bests) < self._window():
            return False
        with np.errstate(invalid="ignore"):
            return bool(np.ptp(self._bests) < tolfun and np.ptp(self._last_qualities) < tolfun)

    def _current_spread(self) -> Optional[np.ndarray]:
        """The standard deviation of the current generation's candidates in
        each coordinate; None after close() when it was never needed."""
        if self._spread_x is None and not self.closed:
            with self._guard("stop_reason"):
                candidates = self._pending if self._pending is not None else self._candidates()
            self._spread_x = np.std(candidates, axis=0)
        return self._spread_x

    @property
    def elapsed(self) -> float:
        """Seconds of wall time since the Optimizer was made (for a loaded
        one: since the saved one was made), what timeout is compared with."""
        return _clock() - self._started

    def close(self) -> None:
        """Ends the run and releases its run object; later calls of close()
        do nothing."""
        with self._guard("close"):
            if self.closed:
                return
            self._last_generation = self._lib.get_GenerationNummer_r(self._lauf)
            self._last_step_size = self._lib.get_Schrittweite_r(self._lauf)
            if self._tolx is not None and self._spread_x is None:
                self._spread_x = np.std(self._candidates(), axis=0)
            if self._finalizer.detach() is not None:
                self._lib.free_Lauf(self._lauf)
            if self._trace is not None:
                self._trace.close()
                self._trace = None

    def __enter__(self) -> "Optimizer":
        return self

    def __exit__(self, *exc: Any) -> bool:
        self.close()
        return False

    # -- keeping the run -----------------------------------------------

    def save(self, path: Union[str, os.PathLike]) -> None:
        """Writes the Optimizer's whole state to path, so that
        Optimizer.load(path) goes on where it is now, bit for bit, in this
        process or another.  The file is replaced at once: a crash while
        saving leaves the old file or the new, never a mix."""
        fields, run = self._snapshot("save", "save")
        _checkpoint.write(path, _checkpoint.pack(fields, run))

    @classmethod
    def load(cls, path: Union[str, os.PathLike]) -> "Optimizer":
        """The Optimizer saved in path (see save); CheckpointError when the
        file is damaged or holds no saved Optimizer."""
        with open(path, "rb") as f:
            data = f.read()
        return cls._from_bytes(data, str(path))

    def __reduce__(self) -> Any:
        fields, run = self._snapshot("__reduce__", "pickling")
        return (_unpickle, (_checkpoint.pack(fields, run),))

    def _snapshot(self, what: str, doing: str) -> Tuple[Dict[str, Any], bytes]:
        """The binding's state as JSON values, and the run's bytes."""
        with self._guard(what):
            self._check_open(doing)
            lib, lauf = self._lib, self._lauf
            size = lib.save_Lauf(lauf, None, 0)
            buffer = ctypes.create_string_buffer(max(size, 1))
            if size <= 0 or lib.save_Lauf(lauf, buffer, size) != size:
                raise RefusedError(
                    "the library could not save this Optimizer's run (no run in its object,"
                    " or a state beyond 2 GB)"
                )
            fields = {
                "kind": "Optimizer", "n": self._n, "popsize": self._lambda, "seed": self._seed,
                "target": self._target, "max_generations": self._max_generations,
                "max_evaluations": self._max_evaluations, "min_step_size": self._min_step_size,
                "evaluations": self._evaluations, "told": self._told,
                "best_x": None if self._best_x is None else self._best_x.tolist(),
                "best_f": self._best_f, "stop_requested": self._stop_requested,
                "asked": self._pending is not None,
                "tolfun": self._tolfun, "tolx": self._tolx, "timeout": self._timeout,
                # Wall time only where it counts: equal runs save equal bytes.
                "elapsed": None if self._timeout is None else self.elapsed,
                "bests": self._bests,
                "last_qualities": self._last_qualities,
                "injected": [p.tolist() for p in self._injected],
                "lower": None if self._lower is None else self._lower.tolist(),
                "upper": None if self._upper is None else self._upper.tolist(),
            }
            return fields, buffer.raw[:size]

    @classmethod
    def _from_bytes(cls, data: bytes, what: str) -> "Optimizer":
        fields, run = _checkpoint.unpack(data, what, "Optimizer")
        return cls._restored(fields, run, what)

    @classmethod
    def _restored(cls, fields: Dict[str, Any], run: bytes, what: str) -> "Optimizer":
        """The Optimizer whose state _snapshot gave; what names the source
        in errors."""
        try:
            n = _arguments.integer("n", fields["n"])
            count = _arguments.popsize(fields["popsize"])
            seed = _arguments.seed(_arguments.integer("seed", fields["seed"]))
            limits = _limits(fields["target"], fields["max_generations"],
                             fields["max_evaluations"], fields["min_step_size"], count,
                             fields.get("tolfun"), fields.get("tolx"), fields.get("timeout"))
            told = _arguments.integer("told", fields["told"])
            evaluations = _arguments.integer("evaluations", fields["evaluations"])
            best_x = fields["best_x"]
            best_x = None if best_x is None else _arguments.vector("best_x", best_x, n)
            best_f = _arguments.number("best_f", fields["best_f"])
            stop_requested = fields["stop_requested"]
            if not (n >= 1 and told >= 0 and evaluations == told * count
                    and (best_x is None) == (told == 0)
                    and isinstance(stop_requested, (str, type(None)))
                    and isinstance(fields["asked"], bool)):
                raise ValueError("counters that disagree")
            if len(run) < 24 or len(run) > _arguments.INT_MAX \
                    or struct.unpack_from("<II", run, 16) != (n, count):
                raise ValueError("a run of another size")
            # Absent from the states of earlier releases.
            elapsed = _arguments.number("elapsed", fields.get("elapsed") or 0.0)
            bests = [_arguments.number("bests", q) for q in fields.get("bests", [])]
            last = [_arguments.number("last_qualities", q)
                    for q in fields.get("last_qualities", [])]
            injected = [_arguments.vector("injected", p, n) for p in fields.get("injected", [])]
            box = [None if fields.get(name) is None else _arguments.vector(name, fields[name], n)
                   for name in ("lower", "upper")]
        except (KeyError, TypeError, ValueError) as e:
            raise CheckpointError("%s holds an Optimizer's state this package does not write"
                                  " (%s)" % (what, e)) from None
        records = (_library.Nachkommen * count)()
        lib = _library.library()
        lauf = _new_run_object(lib)
        try:
            if not lib.load_Lauf(lauf, run, len(run)) or lib.get_Saatwert_r(lauf) != seed:
                raise CheckpointError(
                    "%s: the library refused the run's state, which is damaged or not one it"
                    " wrote" % what
                )
            optimizer = cls.__new__(cls)
            optimizer._adopt(lib, lauf, records, n, seed, limits)
        except BaseException:
            lib.free_Lauf(lauf)
            raise
        optimizer._told, optimizer._evaluations = told, evaluations
        optimizer._best_x, optimizer._best_f = best_x, best_f
        optimizer._stop_requested = stop_requested
        optimizer._started = _clock() - elapsed
        optimizer._bests, optimizer._last_qualities = bests, last
        optimizer._injected = injected
        optimizer._lower, optimizer._upper = box
        if fields["asked"]:
            optimizer._pending = optimizer._candidates()
        return optimizer

    # -- what can be read ----------------------------------------------

    @property
    def closed(self) -> bool:
        return not self._finalizer.alive

    @property
    def dimension(self) -> int:
        """N, the number of parameters."""
        return self._n

    @property
    def seed(self) -> int:
        """The seed this run was started with."""
        return self._seed

    @property
    def portable(self) -> bool:
        """True when the run computes with the library's portable functions:
        the same generations on every platform and processor."""
        return self._portable

    @property
    def popsize(self) -> int:
        """lambda, the number of candidates per generation."""
        return self._lambda

    @property
    def best_x(self) -> Optional[np.ndarray]:
        """The best candidate told so far (a copy), None before the first tell."""
        return None if self._best_x is None else self._best_x.copy()

    @property
    def best_f(self) -> float:
        """Its quality; NaN before the first tell or while every quality was NaN."""
        return self._best_f

    @property
    def evaluations(self) -> int:
        """Qualities told so far: popsize per tell."""
        return self._evaluations

    @property
    def generation(self) -> int:
        """The current generation's number: 1 right after the start, one more
        after each tell; after close() the last value of the run."""
        with self._guard("generation"):
            if self.closed:
                return self._last_generation
            return self._lib.get_GenerationNummer_r(self._lauf)

    @property
    def step_size(self) -> float:
        """The global step size sigma (0.01 at the start, never above 0.1);
        after close() the last value of the run."""
        with self._guard("step_size"):
            if self.closed:
                return self._last_step_size
            return self._lib.get_Schrittweite_r(self._lauf)

    def _check_open(self, what: str) -> None:
        if self.closed:
            raise RunClosedError("%s after close(): this Optimizer's run has ended" % what)

    def __repr__(self) -> str:
        # Without the library, so that a debugger's repr never meets the
        # guard: each tell moves the run on by one generation.
        state = "closed" if self.closed else "generation %d" % (self._told + 1)
        return "<kavrex.Optimizer N=%d popsize=%d seed=%d %s>" % (
            self._n, self._lambda, self._seed, state)


_ADDRESS = ctypes.c_size_t


def _new_run_object(lib: Any) -> int:
    lauf = lib.new_Lauf()
    if not lauf:
        raise RefusedError("the library could not allocate a run object (out of memory)")
    return lauf


def _unpickle(data: bytes) -> Optimizer:
    return Optimizer._from_bytes(data, "the pickled Optimizer")


def _limits(target: Optional[float], max_generations: Optional[int],
            max_evaluations: Optional[int], min_step_size: Optional[float],
            count: int, tolfun: Optional[float] = None, tolx: Optional[float] = None,
            timeout: Optional[float] = None) -> Dict[str, Any]:
    limits = {
        "target": _arguments.threshold("target", target, "a number"),
        "max_generations": _arguments.limit("max_generations", max_generations),
        "max_evaluations": _arguments.limit("max_evaluations", max_evaluations),
        "min_step_size": _arguments.threshold("min_step_size", min_step_size,
                                              "a number (0 never stops)"),
        "tolfun": _arguments.threshold("tolfun", tolfun, "a number (0 never stops)"),
        "tolx": _arguments.threshold("tolx", tolx, "a number (0 never stops)"),
        "timeout": _arguments.threshold("timeout", timeout, "a number of seconds"),
    }
    if limits["max_evaluations"] is not None and limits["max_evaluations"] < count:
        raise ArgumentError(
            "max_evaluations is %d: less than one generation of popsize %d"
            % (limits["max_evaluations"], count)
        )
    return limits


def _copy_column(y: Any, row: np.ndarray) -> None:
    """Copies the N x 1 matrix y (an array of row pointers) into row."""
    n = len(row)
    pointers = np.ctypeslib.as_array(ctypes.cast(y, ctypes.POINTER(_ADDRESS)), (n,))
    step = ctypes.sizeof(ctypes.c_double)
    if n == 1 or bool(np.all(np.diff(pointers.astype(np.int64)) == step)):
        # The rows of one matrix lie side by side: one copy, by numpy
        # rather than ctypes.memmove, which would let go of the interpreter
        # lock for it.
        row[:] = np.frombuffer((ctypes.c_double * n).from_address(int(pointers[0])))
    else:
        for i in range(n):
            row[i] = y[i][0]
