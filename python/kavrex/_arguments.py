"""Checks of the arguments Optimizer and minimize share: each turns what a
host passed into what the library takes, or raises an error naming the
argument, before the library is called."""

from __future__ import annotations

import math
import operator
import os
import warnings
from typing import Any, Iterable, Optional, Sequence, Tuple, Union

import numpy as np

from .errors import ArgumentError

INT_MAX = 2**31 - 1
POPSIZE_MAX = 1000000  # the largest offspring count a run of the library takes
SEED_MAX = 2**32 - 1

ArrayLike = Union[float, Sequence[float], np.ndarray]


def number(name: str, value: Any) -> float:
    if isinstance(value, (str, bytes, complex, np.complexfloating)):
        raise TypeError("%s must be a real number, not %r" % (name, value))
    try:
        return float(value)
    except (TypeError, ValueError):
        raise TypeError("%s must be a number, not %r" % (name, value)) from None


def numbers(name: str, values: Any, per: str = "parameter") -> np.ndarray:
    """values as a 1-D float array, one per `per`; every element is checked
    to be a number."""
    if isinstance(values, np.ndarray) and values.dtype.kind in "fiu":
        array = values.astype(float)
    else:
        if isinstance(values, (str, bytes)) or not isinstance(values, Iterable):
            raise TypeError(
                "%s must be a sequence of numbers, not %s" % (name, type(values).__name__)
            )
        array = np.array([number("%s[%d]" % (name, i), v) for i, v in enumerate(values)],
                         dtype=float)
    if array.ndim != 1:
        raise ArgumentError(
            "%s has the shape %s: one value per %s is expected" % (name, array.shape, per)
        )
    return array


def _finite(name: str, values: np.ndarray) -> np.ndarray:
    bad = np.flatnonzero(~np.isfinite(values))
    if bad.size:
        i = int(bad[0])
        raise ArgumentError("%s[%d] is %r: every value must be finite" % (name, i, values[i]))
    return values


def vector(name: str, values: ArrayLike, n: Optional[int] = None) -> np.ndarray:
    """values as N finite floats; a single number stands for n of them."""
    if n is not None and np.ndim(values) == 0 and not isinstance(values, (str, bytes)):
        values = np.full(n, number(name, values))
    result = numbers(name, values)
    if n is not None and len(result) != n:
        raise ArgumentError(
            "%s has %d values, but x0 has %d: give one per parameter or a single number"
            % (name, len(result), n)
        )
    return _finite(name, result)


def _pairs(bounds: Any, n: int) -> Tuple[np.ndarray, np.ndarray]:
    if isinstance(bounds, (str, bytes)) or not isinstance(bounds, Iterable):
        raise TypeError("bounds must be a sequence of (lower, upper) pairs, not %s"
                        % type(bounds).__name__)
    pairs = list(bounds)
    if len(pairs) != n:
        raise ArgumentError("bounds has %d pairs, but x0 has %d: give one (lower, upper) pair"
                            " per parameter" % (len(pairs), n))
    box = np.empty((n, 2))
    for i, pair in enumerate(pairs):
        if isinstance(pair, (str, bytes)) or np.ndim(pair) != 1 or len(pair) != 2:
            raise ArgumentError("bounds[%d] is %r: give a pair (lower, upper)" % (i, pair))
        for j in (0, 1):
            box[i, j] = number("bounds[%d][%d]" % (i, j), pair[j])
            if not math.isfinite(box[i, j]):
                raise ArgumentError("bounds[%d][%d] is %r: every bound must be finite (the"
                                    " search stays in a box)" % (i, j, box[i, j]))
    return box[:, 0].copy(), box[:, 1].copy()


def box(lower: Optional[ArrayLike], upper: Optional[ArrayLike], bounds: Any,
        n: int) -> Tuple[np.ndarray, np.ndarray]:
    """The box as lower and upper bounds, from lower and upper or from
    scipy-style bounds=[(lo, hi), ...]."""
    if bounds is not None:
        if lower is not None or upper is not None:
            raise ArgumentError("bounds and lower/upper both given: give the box one way,"
                                " bounds=[(lo, hi), ...] or lower and upper")
        lower, upper = _pairs(bounds, n)
        names = ("bounds[%d][0]", "bounds[%d][1]")
    else:
        missing = [name for name, v in (("lower", lower), ("upper", upper)) if v is None]
        if missing:
            raise ArgumentError("%s not given: give lower and upper, or bounds=[(lo, hi), ...]"
                                % " and ".join(missing))
        lower, upper = vector("lower", lower, n), vector("upper", upper, n)
        names = ("lower[%d]", "upper[%d]")
    crossed = np.flatnonzero(lower > upper)
    if crossed.size:
        i = int(crossed[0])
        raise ArgumentError(
            "%s is %r, above %s = %r: give lower <= upper"
            % (names[0] % i, lower[i], names[1] % i, upper[i])
        )
    return lower, upper


def flag(name: str, value: Any) -> bool:
    if not isinstance(value, (bool, np.bool_)):
        raise TypeError("%s must be True or False, not %r" % (name, value))
    return bool(value)


def integer(name: str, value: Any) -> int:
    if isinstance(value, bool):
        raise TypeError("%s must be an integer, not %r" % (name, value))
    try:
        return operator.index(value)
    except TypeError:
        raise TypeError("%s must be an integer, not %r" % (name, value)) from None


def popsize(value: Optional[int]) -> int:
    if value is None:
        return 10
    count = integer("popsize", value)
    if count < 2:
        raise ArgumentError(
            "popsize is %d: at least 2 candidates per generation are needed, as one"
            " alone cannot be ranked" % count
        )
    if count > POPSIZE_MAX:
        raise ArgumentError("popsize is %d: the library takes at most %d" % (count, POPSIZE_MAX))
    return count


def seed(value: Optional[int]) -> int:
    """The seed of the next run: value itself, or for None a fresh one from
    the operating system's randomness (never the clock), so that runs
    started side by side are independent."""
    if value is None:
        return int.from_bytes(os.urandom(4), "little")
    if isinstance(value, bool):
        raise TypeError("seed must be an integer, not %r" % (value,))
    try:
        result = operator.index(value)
    except TypeError:
        raise TypeError("seed must be an integer or None, not %r" % (value,)) from None
    if not 0 <= result <= SEED_MAX:
        raise ArgumentError("seed is %d: it must lie in 0 to %d" % (result, SEED_MAX))
    return result


def limit(name: str, value: Optional[int]) -> Optional[int]:
    if value is None:
        return None
    count = integer(name, value)
    if count < 1:
        raise ArgumentError("%s is %d: give at least 1, or None for no limit" % (name, count))
    return count


def threshold(name: str, value: Optional[float], what: str) -> Optional[float]:
    if value is None:
        return None
    result = number(name, value)
    if math.isnan(result):
        raise ArgumentError("%s is NaN: give %s or None" % (name, what))
    return result


def start(x0: ArrayLike) -> np.ndarray:
    """x0 as the N finite values a run starts from."""
    result = vector("x0", x0)
    if len(result) == 0:
        raise ArgumentError("x0 is empty: at least one parameter is needed")
    if len(result) > INT_MAX:
        raise ArgumentError("x0 has %d values: the library takes at most %d"
                            % (len(result), INT_MAX))
    return result


def warn_outside(x0: np.ndarray, lower: np.ndarray, upper: np.ndarray, stacklevel: int) -> None:
    """A warning naming the first coordinate of x0 outside its box: the run
    starts at the nearest bound there, which the caller may not expect."""
    outside = np.flatnonzero((x0 < lower) | (x0 > upper))
    if outside.size:
        i = int(outside[0])
        more = "" if outside.size == 1 else " (and %d more coordinates)" % (outside.size - 1)
        warnings.warn("x0[%d] is %r, outside its box [%r, %r]%s: the run starts at the nearest"
                      " bound" % (i, x0[i], lower[i], upper[i], more), stacklevel=stacklevel + 1)


# The library's step size at a run's start, in angle units.
_FIRST_STEP = 0.01


def first_spread(spread: Optional[ArrayLike], sigma0: Optional[ArrayLike], x0: np.ndarray,
                 lower: np.ndarray, upper: np.ndarray) -> np.ndarray:
    """The library's spreads, from spread (angle units) or from sigma0
    (parameter units); exactly one of them, spread=10 when neither.

    The box map is x = m + h sin(y) (m the midpoint, h half the width), so
    a step dy of the angle at x0 moves x by h |cos y0| dy: sigma0 is
    converted with that slope.  Towards a bound the slope goes to 0 and a
    step folds back instead, moving x by h (1 - cos dy), about h dy^2 / 2;
    the angle step is therefore the smaller of sigma0 / (h |cos y0|) and
    sqrt(2 sigma0 / h), which on a bound is the second alone."""
    n = len(x0)
    if spread is not None and sigma0 is not None:
        raise ArgumentError("spread and sigma0 both given: give the first step one way, in the"
                            " library's angle units (spread) or in the parameters' (sigma0)")
    if sigma0 is None:
        result = vector("spread", 10.0 if spread is None else spread, n)
        name = "spread"
    else:
        sigma = vector("sigma0", sigma0, n)
        name = "sigma0"
        result = sigma
    flat = np.flatnonzero(~(result > 0))
    if flat.size:
        i = int(flat[0])
        raise ArgumentError(
            "%s[%d] is %r: every %s must be positive (a step of 0 never moves its parameter;"
            " equal bounds fix one)" % (name, i, result[i], name)
        )
    if sigma0 is None:
        return result
    half = np.abs(upper - lower) / 2
    spreads = np.ones(n)  # a fixed parameter takes any spread: it never moves
    moving = half > 0
    h = half[moving]
    u = np.clip((2 * x0[moving] - (lower[moving] + upper[moving])) / (upper[moving] - lower[moving]),
                -1.0, 1.0)
    slope = h * np.sqrt(1.0 - u * u)
    with np.errstate(divide="ignore"):
        linear = np.where(slope > 0, sigma[moving] / np.where(slope > 0, slope, 1.0), np.inf)
    folded = np.sqrt(2 * sigma[moving] / h)
    spreads[moving] = np.minimum(linear, folded) / _FIRST_STEP
    return spreads
