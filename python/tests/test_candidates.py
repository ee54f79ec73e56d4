"""A host's own candidates: tell(..., candidates=X) and inject(points)."""

import pickle

import numpy as np
import pytest

import kavrex
from problems import optimum, shifted_sphere

N = 4
BOX = dict(lower=[-5.0] * N, upper=[5.0] * N)


def rounded_sphere(x):
    return float(np.sum((x - np.array([1.0, -2.0, 3.0, 0.0])) ** 2))


@pytest.mark.parametrize("popsize", [10, 13])
def test_rounded_candidates_keep_best_x_and_best_f_paired(popsize):
    with kavrex.Optimizer([0.0] * N, sigma0=2.0, popsize=popsize, seed=3, max_generations=80,
                          **BOX) as opt:
        while not opt.should_stop():
            points = np.round(opt.ask())
            q = [rounded_sphere(x) for x in points]
            opt.tell(q, candidates=points)
            assert rounded_sphere(opt.best_x) == opt.best_f
            assert np.array_equal(opt.best_x, np.round(opt.best_x))
        # The integer optimum is found: the run adapts to the rounded points.
        assert opt.best_f == 0.0


@pytest.mark.parametrize("popsize", [10, 13])   # 13: rows beyond the readers' ten
def test_telling_the_asked_candidates_back_changes_nothing(popsize):
    with kavrex.Optimizer([0.0] * N, popsize=popsize, seed=9, **BOX) as told, \
            kavrex.Optimizer([0.0] * N, popsize=popsize, seed=9, **BOX) as plain:
        for _ in range(25):
            x = told.ask()
            assert np.array_equal(plain.ask(), x)
            q = [shifted_sphere(v) for v in x]
            told.tell(q, candidates=x.copy())
            plain.tell(q)
        assert pickle.dumps(told) == pickle.dumps(plain)


def test_an_injected_optimum_ranked_first_becomes_the_mean():
    with kavrex.Optimizer([-3.0] * N, popsize=40, seed=4, **BOX) as opt:
        best = np.array(optimum(N))
        opt.inject(best)
        x = opt.ask()
        assert np.array_equal(x[0], best)   # handed back as given, as the first row
        first_spread = np.std(x[1:], axis=0)
        opt.tell([shifted_sphere(v) for v in x])
        assert opt.best_f == shifted_sphere(best) and np.array_equal(opt.best_x, best)
        # The next generation is drawn around it, and the far step did not
        # blow up the spread (the adaptation takes it shortened).
        after = opt.ask()
        assert np.all(np.abs(np.mean(after, axis=0) - best) < 0.5)
        assert np.all(np.std(after, axis=0) < 3 * first_spread)


def test_injected_points_wait_for_the_next_generation_and_are_kept():
    with kavrex.Optimizer([0.0] * N, seed=5, **BOX) as opt:
        first = opt.ask()
        opt.inject([[1.0] * N, [2.0] * N])
        assert np.array_equal(opt.ask(), first)     # after an ask: the next generation
        opt.tell([0.0] * 10)
        kept = pickle.loads(pickle.dumps(opt))      # waiting points survive a pickle
        with kept:
            for o in (opt, kept):
                x = o.ask()
                assert np.array_equal(x[:2], [[1.0] * N, [2.0] * N])
            assert np.array_equal(kept.ask(), opt.ask())


def test_a_run_asked_with_injected_rows_saves_and_loads(tmp_path):
    with kavrex.Optimizer([0.0] * N, seed=6, **BOX) as opt:
        for _ in range(5):   # B is no longer the identity
            opt.tell([shifted_sphere(v) for v in opt.ask()])
        opt.inject([[0.5] * N, [-4.5, 4.5, 0.0, 1.0]])
        opt.ask()
        opt.save(tmp_path / "opt.ckpt")
        with kavrex.Optimizer.load(tmp_path / "opt.ckpt") as loaded:
            for o in (opt, loaded):
                for _ in range(5):
                    o.tell([shifted_sphere(v) for v in o.ask()])
            assert pickle.dumps(loaded) == pickle.dumps(opt)


@pytest.mark.parametrize("call, error, message", [
    (lambda o: o.inject([[0.0] * N] * 11), kavrex.ArgumentError, "a generation has only 10"),
    (lambda o: o.inject([0.0] * 3), kavrex.ArgumentError, r"points has the shape \(3,\)"),
    (lambda o: o.inject([0.0, 0.0, 6.0, 0.0]), kavrex.ArgumentError,
     r"points\[0\]\[2\] is 6.0, outside its box \[-5.0, 5.0\]"),
    (lambda o: o.inject([[0.0] * N, [np.nan] * N]), kavrex.ArgumentError,
     r"points\[1\]\[0\] is nan: every value must be finite"),
    (lambda o: o.tell([0.0] * 10, candidates=np.zeros((9, N))), kavrex.ArgumentError,
     r"candidates has the shape \(9, 4\)"),
    (lambda o: o.tell([0.0] * 10, candidates=np.full((10, N), -5.5)), kavrex.ArgumentError,
     r"candidates\[0\]\[0\] is -5.5, outside its box"),
])
def test_bad_points_are_refused_and_change_nothing(call, error, message):
    with kavrex.Optimizer([0.0] * N, seed=8, **BOX) as opt, \
            kavrex.Optimizer([0.0] * N, seed=8, **BOX) as untouched:
        opt.ask()
        untouched.ask()
        with pytest.raises(error, match=message):
            call(opt)
        assert pickle.dumps(opt) == pickle.dumps(untouched)
