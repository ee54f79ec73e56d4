"""Optimizer: the ask/tell loop, the ranking, one run per process, arguments."""

import ctypes
import math

import pytest

import kavrex
from kavrex import _library
from problems import shifted_sphere

N = 5
BOX = dict(lower=[-5.0] * N, upper=[5.0] * N)


def nan_below_half(x):
    # Undefined where x[0] < 0.5; the optimum (x[0] = 1) lies next to that
    # region, so a search that liked NaN would be drawn into it.
    return math.nan if x[0] < 0.5 else shifted_sphere(x)


@pytest.mark.parametrize("f, x0", [
    (shifted_sphere, [0.0] * N),
    (nan_below_half, [3.0] * N),
])
def test_ask_tell_loop_converges(f, x0):
    with kavrex.Optimizer(x0, spread=10.0, **BOX) as opt:
        assert (opt.generation, opt.step_size) == (1, 0.01)
        first = best = None
        for g in range(1, 301):
            assert opt.generation == g
            candidates = opt.ask()
            assert len(candidates) == 10
            for x in candidates:
                assert len(x) == N and all(-5.0 <= v <= 5.0 for v in x)
            q = [f(x) for x in candidates]
            ranking = opt.tell(q)
            top = q[ranking[0]]
            assert not math.isnan(top) or all(math.isnan(v) for v in q)
            first = top if first is None else first
            best = top if best is None or top < best else best
            assert 0 < opt.step_size <= 0.1
        assert opt.generation == 301
    assert best < first * 1e-8
    assert best < 1e-8


def test_candidates_are_read_through_the_records():
    with kavrex.Optimizer([0.5, -1.0, 2.0], -5.0, 5.0, 10.0, popsize=15) as opt:
        candidates = opt.ask()
        assert len(candidates) == 15
        # Rows up to 9 can also be had from get_Nachkommen_y: the two must
        # agree, coordinate for coordinate, whatever the record layout.
        row = (ctypes.c_double * 3)()
        for k in range(10):
            assert _library.library().get_Nachkommen_y(row, k) == 1
            assert list(row) == candidates[k]
        # Rows 10 and up exist only in the records: all different.
        assert len({tuple(x) for x in candidates}) == 15
        # Asking again within a generation gives the same candidates.
        assert opt.ask() == candidates
        opt.tell([shifted_sphere(x) for x in candidates])
        assert opt.ask() != candidates


@pytest.mark.parametrize("qualities, ranking", [
    ([3.0, 1.0, 2.0], [1, 2, 0]),
    ([math.nan, 1.0, math.nan, 0.5], [3, 1, 0, 2]),        # NaN last, in order
    ([math.inf, math.nan, -math.inf, 0.0], [2, 3, 0, 1]),  # inf is a number
    ([2.0, 1.0, 2.0, 1.0, -0.0, 0.0], [4, 5, 1, 3, 0, 2]),  # ties keep their order
    ([math.nan] * 3, [0, 1, 2]),
])
def test_rank(qualities, ranking):
    assert kavrex.rank(qualities) == ranking


def test_tell_reports_the_ranking_and_accepts_any_numbers():
    with kavrex.Optimizer([0.0] * N, popsize=4, spread=10.0, **BOX) as opt:
        # Telling without asking: the library holds the generation.
        assert opt.tell([math.nan, 2, 1.5, 3]) == [2, 1, 3, 0]
        assert opt.generation == 2


def test_one_run_per_process():
    first = kavrex.Optimizer([0.0], 0.0, 1.0, 1.0)
    with pytest.raises(kavrex.RunActiveError, match="a run is already active"):
        kavrex.Optimizer([0.0], 0.0, 1.0, 1.0)
    first.ask()                      # the refused start changed nothing
    first.close()
    first.close()
    with kavrex.Optimizer([0.0], 0.0, 1.0, 1.0):
        pass
    # An Optimizer dropped without close() ends its run when collected.
    kavrex.Optimizer([0.0], 0.0, 1.0, 1.0)
    kavrex.Optimizer([0.0], 0.0, 1.0, 1.0).close()


def test_run_started_around_the_binding_is_refused():
    lib = _library.library()
    x = (ctypes.c_double * 1)(0.5)
    assert lib.set_Startwerte(x, x, x, None, x, None, 1) == 1
    try:
        with pytest.raises(kavrex.RunActiveError, match="a run is already active"):
            kavrex.Optimizer([0.0], 0.0, 1.0, 1.0)
    finally:
        lib.freeDll()


def test_closed_optimizer():
    with pytest.raises(ZeroDivisionError):
        with kavrex.Optimizer([0.0] * N, spread=10.0, **BOX) as opt:
            opt.tell([1.0] * 10)
            opt.tell([1.0] * 10)
            sigma = opt.step_size
            1 / 0
    assert opt.closed
    assert (opt.generation, opt.step_size) == (3, sigma)
    with pytest.raises(kavrex.RunClosedError, match="ask after close"):
        opt.ask()
    with pytest.raises(kavrex.RunClosedError, match="tell after close"):
        opt.tell([1.0] * 10)


@pytest.mark.parametrize("args, kwargs, error, message", [
    (([], [], [], []), {}, kavrex.ArgumentError, "x0 is empty"),
    (([0, 0], [-1], 1, 1), {}, kavrex.ArgumentError, "lower has 1 values, but x0 has 2"),
    (([0, 0], -1, [1, 1, 1], 1), {}, kavrex.ArgumentError, "upper has 3 values, but x0 has 2"),
    (([0, 0], -1, 1, [1]), {}, kavrex.ArgumentError, "spread has 1 values, but x0 has 2"),
    (([0, math.nan], -1, 1, 1), {}, kavrex.ArgumentError, r"x0\[1\] is nan"),
    (([0], [-math.inf], 1, 1), {}, kavrex.ArgumentError, r"lower\[0\] is -inf"),
    (([0], -1, math.inf, 1), {}, kavrex.ArgumentError, r"upper\[0\] is inf"),
    (([0], -1, 1, math.nan), {}, kavrex.ArgumentError, r"spread\[0\] is nan"),
    (([0], -1, 1, 1), {"popsize": 0}, kavrex.ArgumentError, "popsize is 0"),
    (([0], -1, 1, 1), {"popsize": -3}, kavrex.ArgumentError, "popsize is -3"),
    (([0], -1, 1, 1), {"popsize": 2**31}, kavrex.ArgumentError, "popsize is 2147483648"),
    (([0], -1, 1, 1), {"popsize": 2.5}, TypeError, "popsize must be an integer"),
    ((0.0, -1, 1, 1), {}, TypeError, "x0 must be a sequence of numbers"),
    ((["1"], -1, 1, 1), {}, TypeError, r"x0\[0\] must be a number"),
    (([0], -1, 1, "wide"), {}, TypeError, "spread must be a sequence"),
    (([0], -1, 1, 1), {"seed": -1}, kavrex.ArgumentError, "seed is -1: it must lie in 0 to 4294967295"),
    (([0], -1, 1, 1), {"seed": 2**32}, kavrex.ArgumentError, "seed is 4294967296"),
    (([0], -1, 1, 1), {"seed": 1.0}, TypeError, "seed must be an integer or None"),
    (([0], -1, 1, 1), {"seed": "7"}, TypeError, "seed must be an integer or None"),
    (([0], -1, 1, 1), {"seed": True}, TypeError, "seed must be an integer"),
])
def test_bad_arguments_are_refused_before_the_library(args, kwargs, error, message):
    with pytest.raises(error, match=message):
        kavrex.Optimizer(*args, **kwargs)
    kavrex.Optimizer([0.0], 0.0, 1.0, 1.0).close()  # and no run was left behind


@pytest.mark.parametrize("qualities, error, message", [
    ([1.0] * 9, kavrex.ArgumentError, "tell got 9 qualities, but the generation has 10"),
    ([1.0] * 11, kavrex.ArgumentError, "tell got 11 qualities"),
    ([1.0] * 9 + ["bad"], TypeError, "quality 9 must be a number"),
    ([1.0] * 9 + [None], TypeError, "quality 9 must be a number"),
    (3.0, TypeError, "qualities must be a sequence"),
])
def test_bad_qualities(qualities, error, message):
    with kavrex.Optimizer([0.0] * N, spread=10.0, **BOX) as opt:
        with pytest.raises(error, match=message):
            opt.tell(qualities)
        assert opt.generation == 1
