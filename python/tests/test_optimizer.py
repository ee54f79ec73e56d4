"""Optimizer: the ask/tell loop, the ranking, the life of its run, arguments."""

import ctypes
import math

import numpy as np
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
            assert isinstance(candidates, np.ndarray) and candidates.shape == (10, N)
            assert np.all((-5.0 <= candidates) & (candidates <= 5.0))
            q = [f(x) for x in candidates]
            ranking = opt.tell(q)
            top = q[ranking[0]]
            assert not math.isnan(top) or all(math.isnan(v) for v in q)
            first = top if first is None else first
            best = top if best is None or top < best else best
            if not math.isnan(best):
                assert opt.best_f == best and f(opt.best_x) == best
            assert 0 < opt.step_size <= 0.1
        assert opt.generation == 301 and opt.evaluations == 3000
    assert best < first * 1e-8
    assert best < 1e-8


def test_candidates_are_read_through_the_records():
    with kavrex.Optimizer([0.5, -1.0, 2.0], -5.0, 5.0, 10.0, popsize=15) as opt:
        candidates = opt.ask()
        assert len(candidates) == 15
        # Every row is in the records, rows up to 9 also in get_Nachkommen_y_r:
        # all must agree, coordinate for coordinate, whatever the record layout.
        lib = _library.library()
        records, row = (_library.Nachkommen * 15)(), (ctypes.c_double * 3)()
        assert lib.get_Nachkommen_r(opt._lauf, records) == 1
        for k in range(15):
            assert [records[k].y[i][0] for i in range(3)] == list(candidates[k])
        for k in range(10):
            assert lib.get_Nachkommen_y_r(opt._lauf, row, k) == 1
            assert list(row) == list(candidates[k])
        # Rows 10 and up exist only in the records: all different.
        assert len({tuple(x) for x in candidates}) == 15
        # Asking again within a generation gives the same candidates, in
        # an array of its own.
        again = opt.ask()
        assert np.array_equal(again, candidates)
        again[0, 0] = 99.0
        opt.tell([shifted_sphere(x) for x in candidates])
        assert not np.array_equal(opt.ask(), candidates)
        assert 99.0 not in opt.best_x


@pytest.mark.parametrize("qualities, ranking", [
    ([3.0, 1.0, 2.0], [1, 2, 0]),
    ([math.nan, 1.0, math.nan, 0.5], [3, 1, 0, 2]),        # NaN last, in order
    ([math.inf, math.nan, -math.inf, 0.0], [2, 3, 0, 1]),  # inf is a number
    ([2.0, 1.0, 2.0, 1.0, -0.0, 0.0], [4, 5, 1, 3, 0, 2]),  # ties keep their order
    ([math.nan] * 3, [0, 1, 2]),
])
def test_rank(qualities, ranking):
    assert kavrex.rank(qualities) == ranking


@pytest.mark.parametrize("qualities", [
    [math.nan, 2, 1.5, 3],
    np.array([math.nan, 2, 1.5, 3]),
    np.array([7, 2, 1, 3], dtype=np.int32),
    (np.float32(9), np.float64(2), 1.5, 3),
])
def test_tell_reports_the_ranking_and_accepts_any_numbers(qualities):
    with kavrex.Optimizer([0.0] * N, popsize=4, spread=10.0, **BOX) as opt:
        x = opt.ask()
        assert opt.tell(qualities) == [2, 1, 3, 0]
        assert opt.generation == 2
        assert (opt.best_f, list(opt.best_x)) == (1.5 if qualities[2] == 1.5 else 1, list(x[2]))


def test_stop_rules_of_the_ask_tell_loop():
    with kavrex.Optimizer([0.0] * N, spread=10.0, max_generations=50, max_evaluations=305,
                          **BOX) as opt:
        told = 0
        while not opt.should_stop():
            opt.tell([shifted_sphere(x) for x in opt.ask()])
            told += 1
        # 30 generations of 10; a 31st would pass 305 evaluations.
        assert (told, opt.evaluations, opt.stop_reason) == (30, 300, "max_evaluations")
    with kavrex.Optimizer([0.0] * N, spread=10.0, target=1e-3, min_step_size=1.0, **BOX) as opt:
        assert opt.stop_reason == "min_step_size"   # sigma starts at 0.01
        opt.stop("enough")
        assert opt.stop_reason == "enough"
        while opt.best_f > 1e-3 or math.isnan(opt.best_f):
            opt.tell([shifted_sphere(x) for x in opt.ask()])
        assert opt.stop_reason == "target"          # the target goes first


def test_bounds_give_the_run_lower_and_upper_give():
    lower, upper = np.array([-5.0, -1.0, 0.0]), np.array([5.0, 2.0, 0.0])
    with kavrex.Optimizer([0.5] * 3, lower, upper, seed=5) as box, \
            kavrex.Optimizer([0.5] * 3, bounds=np.stack([lower, upper], 1), seed=5) as pairs:
        for _ in range(30):
            x = box.ask()
            assert pairs.ask().tobytes() == x.tobytes()
            q = [shifted_sphere(v) for v in x]
            box.tell(q)
            pairs.tell(q)


def test_each_optimizer_holds_its_run_until_released(run_objects):
    opened = [kavrex.Optimizer([0.0] * n, 0.0, 1.0, 1.0) for n in (1, 2, 3)]
    assert run_objects.live() == 3
    opened[0].close()
    opened[0].close()
    assert run_objects.live() == 2
    opened.pop(1)                    # dropped without close(): released when collected
    assert run_objects.live() == 1
    with opened[-1] as opt:
        ask_and_tell(opt)
    assert run_objects.live() == 0 and opt.generation == 2


def test_closed_optimizer():
    with pytest.raises(ZeroDivisionError):
        with kavrex.Optimizer([0.0] * N, spread=10.0, **BOX) as opt:
            ask_and_tell(opt)
            ask_and_tell(opt)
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
    (([0], -1, 1, 1), {"popsize": 1}, kavrex.ArgumentError, "popsize is 1: at least 2"),
    (([0, 0], -1, 1, [1, 0]), {}, kavrex.ArgumentError, r"spread\[1\] is 0.0: every spread must be positive"),
    (([0], -1, 1, -2), {}, kavrex.ArgumentError, r"spread\[0\] is -2.0"),
    (([0], -1, 1, math.inf), {}, kavrex.ArgumentError, r"spread\[0\] is inf"),
    (([0, 0], [-1, 2], [1, 1], 1), {}, kavrex.ArgumentError, r"lower\[1\] is 2.0, above upper\[1\] = 1.0"),
    ((np.zeros((2, 2)), -1, 1, 1), {}, kavrex.ArgumentError, r"x0 has the shape \(2, 2\)"),
    (([0, 0], np.ones((2, 1)), 1, 1), {}, kavrex.ArgumentError, r"lower has the shape \(2, 1\)"),
    (([0, 0], -1, 1, 1), {"max_evaluations": 9}, kavrex.ArgumentError, "max_evaluations is 9: less than one generation of popsize 10"),
    (([0, 0], -1, 1, 1), {"max_generations": 0}, kavrex.ArgumentError, "max_generations is 0"),
    (([0, 0], -1, 1, 1), {"target": math.nan}, kavrex.ArgumentError, "target is NaN"),
    (([0], -1, 1, 1), {"popsize": -3}, kavrex.ArgumentError, "popsize is -3"),
    (([0], -1, 1, 1), {"popsize": 1000001}, kavrex.ArgumentError, "popsize is 1000001: the library takes at most 1000000"),
    (([0], -1, 1, 1), {"popsize": 2**31}, kavrex.ArgumentError, "popsize is 2147483648"),
    (([0], -1, 1, 1), {"popsize": 2.5}, TypeError, "popsize must be an integer"),
    ((0.0, -1, 1, 1), {}, TypeError, "x0 must be a sequence of numbers"),
    ((["1"], -1, 1, 1), {}, TypeError, r"x0\[0\] must be a real number"),
    (([0], -1, 1, "wide"), {}, TypeError, "spread must be a sequence"),
    (([0], -1, 1, 1j), {}, TypeError, "spread must be a real number"),
    (([0], -1, 1, 1), {"seed": -1}, kavrex.ArgumentError, "seed is -1: it must lie in 0 to 4294967295"),
    (([0], -1, 1, 1), {"seed": 2**32}, kavrex.ArgumentError, "seed is 4294967296"),
    (([0], -1, 1, 1), {"seed": 1.0}, TypeError, "seed must be an integer or None"),
    (([0], -1, 1, 1), {"seed": "7"}, TypeError, "seed must be an integer or None"),
    (([0], -1, 1, 1), {"seed": True}, TypeError, "seed must be an integer"),
    (([0, 0],), {"bounds": [(-1, 1)]}, kavrex.ArgumentError, "bounds has 1 pairs, but x0 has 2"),
    (([0],), {"bounds": [(-1, 1, 2)]}, kavrex.ArgumentError, r"bounds\[0\] is \(-1, 1, 2\): give a pair"),
    (([0],), {"bounds": [(1, -1)]}, kavrex.ArgumentError, r"bounds\[0\]\[0\] is 1.0, above bounds\[0\]\[1\] = -1.0"),
    (([0],), {"bounds": [(None, 1)]}, TypeError, r"bounds\[0\]\[0\] must be a number"),
    (([0],), {"bounds": [(-1, math.inf)]}, kavrex.ArgumentError, r"bounds\[0\]\[1\] is inf: every bound must be finite"),
    (([0],), {"bounds": 3}, TypeError, "bounds must be a sequence of"),
    (([0], -1, 1), {"bounds": [(-1, 1)]}, kavrex.ArgumentError, "bounds and lower/upper both given"),
    (([0], -1), {}, kavrex.ArgumentError, "upper not given"),
    (([0],), {}, kavrex.ArgumentError, "lower and upper not given"),
])
def test_bad_arguments_are_refused_before_the_library(monkeypatch, args, kwargs, error, message):
    def untouchable():
        raise AssertionError("the library was called")

    with monkeypatch.context() as m:
        m.setattr(_library, "library", untouchable)
        with pytest.raises(error, match=message):
            kavrex.Optimizer(*args, **kwargs)


def ask_and_tell(opt):
    opt.tell([1.0] * 10 if opt.ask() is not None else None)


@pytest.mark.parametrize("before, qualities, error, message", [
    (None, [1.0] * 10, kavrex.ArgumentError, "tell without a pending ask: call ask"),
    (ask_and_tell, [1.0] * 10, kavrex.ArgumentError, "tell without a pending ask"),
    ("ask", [1.0] * 9, kavrex.ArgumentError, "qualities has 9 values, but the generation has 10"),
    ("ask", [1.0] * 11, kavrex.ArgumentError, "qualities has 11 values"),
    ("ask", np.ones((10, 1)), kavrex.ArgumentError,
     r"qualities has the shape \(10, 1\): one value per candidate"),
    ("ask", [1.0] * 9 + ["bad"], TypeError, r"qualities\[9\] must be a real number"),
    ("ask", [1.0] * 9 + [None], TypeError, r"qualities\[9\] must be a number"),
    ("ask", np.array(["1"] * 10), TypeError, r"qualities\[0\] must be a real number"),
    ("ask", 3.0, TypeError, "qualities must be a sequence"),
])
def test_misuse_of_tell(before, qualities, error, message):
    with kavrex.Optimizer([0.0] * N, spread=10.0, **BOX) as opt:
        if before == "ask":
            opt.ask()
        elif before is not None:
            before(opt)
        generation = opt.generation
        with pytest.raises(error, match=message):
            opt.tell(qualities)
        assert opt.generation == generation
