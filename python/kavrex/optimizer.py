"""Ask/tell access to one run of the library.

    with Optimizer(x0, lower, upper, spread) as opt:
        while opt.step_size > 1e-8:
            candidates = opt.ask()
            opt.tell([f(x) for x in candidates])

The library keeps one run per process, so only one Optimizer can be open
at a time; close it (or leave the with block) before starting the next.
"""

import ctypes
import math
import operator
import os
import weakref

from . import _library
from ._library import lock
from .errors import ArgumentError, RefusedError, RunActiveError, RunClosedError

_INT_MAX = 2**31 - 1
_SEED_MAX = 2**32 - 1

# The run this binding has started and not yet ended, as an opaque token;
# None when there is none.  A token rather than the Optimizer itself, so
# that an Optimizer dropped without close() can still be collected, and its
# finalizer ends the run.
_active_token = None


def _end_run(token):
    global _active_token
    with lock:
        if _active_token is token:
            _library.library().freeDll()
            _active_token = None


def _number(name, value):
    if isinstance(value, (str, bytes)):
        raise TypeError("%s must be a number, not %r" % (name, value))
    try:
        return float(value)
    except (TypeError, ValueError):
        raise TypeError("%s must be a number, not %r" % (name, value)) from None


def _vector(name, values, n=None):
    """values as a list of finite floats; a single number stands for n of them."""
    if n is not None and not isinstance(values, (str, bytes)):
        try:
            single = float(values)
        except (TypeError, ValueError):
            pass
        else:
            values = [single] * n
    if isinstance(values, (str, bytes)):
        raise TypeError("%s must be a sequence of numbers, not %r" % (name, values))
    try:
        values = list(values)
    except TypeError:
        raise TypeError(
            "%s must be a sequence of numbers, not %s" % (name, type(values).__name__)
        ) from None
    result = [_number("%s[%d]" % (name, i), v) for i, v in enumerate(values)]
    if n is not None and len(result) != n:
        raise ArgumentError(
            "%s has %d values, but x0 has %d: give one per parameter" % (name, len(result), n)
        )
    for i, v in enumerate(result):
        if not math.isfinite(v):
            raise ArgumentError("%s[%d] is %r: every value must be finite" % (name, i, v))
    return result


def _popsize(popsize):
    if popsize is None:
        return 0
    if isinstance(popsize, bool):
        raise TypeError("popsize must be an integer, not %r" % (popsize,))
    try:
        count = operator.index(popsize)
    except TypeError:
        raise TypeError("popsize must be an integer, not %r" % (popsize,)) from None
    if count < 1:
        raise ArgumentError(
            "popsize is %d: at least one candidate per generation is needed" % count
        )
    if count > _INT_MAX:
        raise ArgumentError("popsize is %d: the library takes at most %d" % (count, _INT_MAX))
    return count


def _seed(seed):
    """The seed of the next run: seed itself, or for None a fresh one from
    the operating system's randomness (never the clock), so that runs
    started side by side are independent."""
    if seed is None:
        return int.from_bytes(os.urandom(4), "little")
    if isinstance(seed, bool):
        raise TypeError("seed must be an integer, not %r" % (seed,))
    try:
        value = operator.index(seed)
    except TypeError:
        raise TypeError("seed must be an integer or None, not %r" % (seed,)) from None
    if not 0 <= value <= _SEED_MAX:
        raise ArgumentError("seed is %d: it must lie in 0 to %d" % (value, _SEED_MAX))
    return value


def rank(qualities):
    """Indices of qualities, best (smallest) first; NaN last; ties keep their order."""
    return sorted(
        range(len(qualities)),
        key=lambda k: (True, 0.0) if math.isnan(qualities[k]) else (False, qualities[k]),
    )


class Optimizer:
    """One run of the strategy: candidates in the box [lower, upper].

    x0       start point, one value per parameter (a value on or beyond a
             bound starts at that bound);
    lower,   the bounds per parameter (a single number for all); they may
    upper    be given either way round, and equal bounds fix a parameter;
    spread   initial spread per parameter (a single number for all), in
             the library's angle units: the whole interval spans pi, and
             the first generation's spread is spread times the starting
             step size of 0.01;
    popsize  candidates per generation (lambda); None for the library's
             default of 10;
    seed     the run's seed, 0 to 2**32 - 1: equal seeds give equal runs
             for equal arguments and rankings; None for a fresh seed from
             the operating system.  The seed used is in .seed.
    """

    def __init__(self, x0, lower, upper, spread, popsize=None, seed=None):
        global _active_token
        x0 = _vector("x0", x0)
        n = len(x0)
        if n == 0:
            raise ArgumentError("x0 is empty: at least one parameter is needed")
        if n > _INT_MAX:
            raise ArgumentError("x0 has %d values: the library takes at most %d" % (n, _INT_MAX))
        lower = _vector("lower", lower, n)
        upper = _vector("upper", upper, n)
        spread = _vector("spread", spread, n)
        count = _popsize(popsize)
        seed = _seed(seed)

        vector = ctypes.c_double * n
        # The host's side of the generation, had before the run starts so
        # that a popsize too large for memory fails without leaving a run.
        records = (_library.Nachkommen * (count or 10))()
        with lock:
            lib = _library.library()
            if _active_token is not None:
                raise RunActiveError()
            lib.set_AnzahlMaximaleNachkommen(count)
            lib.set_Saatwert(seed)
            started = lib.set_Startwerte(
                vector(*x0), vector(*lower), vector(*upper), None, vector(*spread), None, n
            )
            if not started:
                # Everything the library checks has been checked here, so
                # either someone else in this process started a run through
                # the library directly, or its memory ran out.  Row 0 is
                # served exactly while a run is active.
                probe = ctypes.c_double()
                if lib.get_Nachkommen_Q(ctypes.byref(probe), 0):
                    raise RunActiveError(
                        "a run is already active (started outside this Optimizer)"
                    )
                raise RefusedError(
                    "the library refused to start a run of %d parameters and %d candidates"
                    " (out of memory?)" % (n, count or 10)
                )
            self._token = object()
            _active_token = self._token
            self._finalizer = weakref.finalize(self, _end_run, self._token)
        self._n = n
        self._seed = seed
        self._lambda = count or 10
        self._records = records
        self._indices = ctypes.c_int * self._lambda
        self._last_generation = None
        self._last_step_size = None

    # -- the run -------------------------------------------------------

    def ask(self):
        """The current generation's candidates: popsize lists of floats in box space."""
        with lock:
            self._check_open("ask")
            lib = _library.library()
            if not lib.get_Nachkommen(self._records):
                raise RefusedError(
                    "get_Nachkommen refused: the library has no run (freeDll called directly?)"
                )
            rows = range(self._n)
            candidates = []
            for record in self._records:
                y = record.y
                candidates.append([y[i][0] for i in rows])
            return candidates

    def tell(self, qualities):
        """Ranks the current generation by its qualities (smaller is better,
        NaN ranks last, ties keep their order), reports the ranking, and
        moves on to the next generation.  Returns the ranking, best first.

        Telling without asking first is allowed: the qualities then belong
        to the candidates ask() would have returned.
        """
        with lock:
            self._check_open("tell")
            if isinstance(qualities, (str, bytes)):
                raise TypeError("qualities must be a sequence of numbers, not %r" % (qualities,))
            try:
                qualities = list(qualities)
            except TypeError:
                raise TypeError(
                    "qualities must be a sequence of numbers, not %s" % type(qualities).__name__
                ) from None
            if len(qualities) != self._lambda:
                raise ArgumentError(
                    "tell got %d qualities, but the generation has %d candidates"
                    % (len(qualities), self._lambda)
                )
            values = [_number("quality %d" % k, q) for k, q in enumerate(qualities)]
            ranking = rank(values)
            lib = _library.library()
            if not lib.set_BesteNachkommen(self._indices(*ranking), self._lambda):
                raise RefusedError("set_BesteNachkommen refused the ranking %r" % (ranking,))
            return ranking

    def close(self):
        """Ends the run; later calls of close() do nothing."""
        with lock:
            if self.closed:
                return
            lib = _library.library()
            self._last_generation = lib.get_GenerationNummer()
            self._last_step_size = lib.get_Schrittweite()
            self._finalizer()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    # -- what can be read ----------------------------------------------

    @property
    def closed(self):
        return not self._finalizer.alive

    @property
    def dimension(self):
        """N, the number of parameters."""
        return self._n

    @property
    def seed(self):
        """The seed this run was started with."""
        return self._seed

    @property
    def popsize(self):
        """lambda, the number of candidates per generation."""
        return self._lambda

    @property
    def generation(self):
        """The current generation's number: 1 right after the start, one more
        after each tell; after close() the last value of the run."""
        with lock:
            if self.closed:
                return self._last_generation
            return _library.library().get_GenerationNummer()

    @property
    def step_size(self):
        """The global step size sigma (0.01 at the start, never above 0.1);
        after close() the last value of the run."""
        with lock:
            if self.closed:
                return self._last_step_size
            return _library.library().get_Schrittweite()

    def _check_open(self, what):
        if self.closed:
            raise RunClosedError("%s after close(): this Optimizer's run has ended" % what)

    def __repr__(self):
        state = "closed" if self.closed else "generation %d" % self.generation
        return "<kavrex.Optimizer N=%d popsize=%d seed=%d %s>" % (
            self._n, self._lambda, self._seed, state)
