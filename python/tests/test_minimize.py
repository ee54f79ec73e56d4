"""minimize: results, stop reasons, evaluation through map-like callables."""

import concurrent.futures
import math
import multiprocessing
import os
import subprocess

import numpy as np
import pytest

import kavrex
from problems import optimum, rastrigin, shifted_sphere

N = 4


def sphere_of_process(x):
    # Module level, so that a process pool can pickle it.
    assert isinstance(x, np.ndarray) and x.shape == (N,)
    return np.sum((x - optimum(N)) ** 2)


@pytest.fixture(params=["none", "builtin", "threads", "processes", "futures"])
def map_like(request):
    if request.param == "none":
        yield None
    elif request.param == "builtin":
        yield map
    elif request.param == "threads":
        with concurrent.futures.ThreadPoolExecutor(4) as executor:
            yield executor.map
    elif request.param == "processes":
        with multiprocessing.Pool(2) as pool:
            yield pool.map
    else:
        # A map that hands back futures, as a cluster client's does.
        with concurrent.futures.ThreadPoolExecutor(4) as executor:
            yield lambda f, xs: [executor.submit(f, x) for x in xs]


def test_result_fields(map_like):
    result = kavrex.minimize(sphere_of_process, [0.0] * N, -5.0, 5.0, popsize=12,
                             target=1e-10, max_generations=2000, map=map_like)
    assert result.stop_reason == "target" and "target" in result.message and result.success
    assert result.fun <= 1e-10 and result.fun == sphere_of_process(result.x)
    assert result.x == pytest.approx(optimum(N), abs=1e-4)
    history = result.history
    assert result.generations == result.nit == len(history) > 1
    assert result.evaluations == result.nfev == 12 * result.generations
    assert [e.generation for e in history] == list(range(1, len(history) + 1))
    assert [e.evaluations for e in history] == [12 * g for g in range(1, len(history) + 1)]
    for before, after in zip(history, history[1:]):
        assert after.best_so_far <= before.best_so_far
        assert after.best_so_far <= after.best_of_generation
    assert all(0 < e.sigma <= 0.1 for e in history)
    assert history[-1].best_so_far == result.fun
    assert list(history[-1].x) == list(result.x)
    assert min(e.best_of_generation for e in history) == result.fun


def answering(at_4, before=None):
    """A callback that answers at_4 after generation 4 (raises it if it is
    an exception) and before otherwise."""
    def callback(opt):
        if opt.evaluations != 40:
            return before
        if at_4 is StopIteration:
            raise StopIteration
        return at_4
    return callback


@pytest.mark.parametrize("limits, reason, generations, success", [
    (dict(max_generations=3), "max_generations", 3, False),
    (dict(max_evaluations=39), "max_evaluations", 3, False),   # never passed
    (dict(max_evaluations=40, max_generations=None), "max_evaluations", 4, False),
    # A true answer stops, as scipy reads it; None and false ones go on.
    (dict(callback=answering(True, False)), "callback", 4, False),
    (dict(callback=answering(np.bool_(True), np.bool_(False))), "callback", 4, False),
    (dict(callback=answering(1, 0)), "callback", 4, False),
    (dict(callback=answering(StopIteration)), "callback", 4, False),
    (dict(callback=answering(None, False), max_generations=30), "max_generations", 30, False),
    (dict(min_step_size=1.0), "min_step_size", 1, True),   # sigma never exceeds 0.1
    (dict(min_step_size=1.0, target=-1.0), "min_step_size", 1, False),
    (dict(target=1e9), "target", 1, True),
    (dict(target=1e9, min_step_size=1.0, max_generations=1), "target", 1, True),
])
def test_stop_reasons(limits, reason, generations, success):
    result = kavrex.minimize(shifted_sphere, [0.0] * N, -5.0, 5.0, **limits)
    assert (result.stop_reason, result.generations, result.success) == (reason, generations,
                                                                         success)
    assert result.evaluations == 10 * generations


def test_callback_sees_the_run():
    seen = []

    def callback(opt):
        seen.append((opt.generation, opt.evaluations, opt.best_f, tuple(opt.best_x)))

    result = kavrex.minimize(shifted_sphere, [0.0] * N, -5.0, 5.0, max_generations=20,
                             callback=callback)
    # Called after each generation's tell: the library has moved on by one.
    assert [s[:2] for s in seen] == [(g + 1, 10 * g) for g in range(1, 21)]
    assert [s[2:] for s in seen] == [(e.best_so_far, e.x) for e in result.history]


def test_restarts_grow_the_population_and_keep_the_best(tmp_path):
    result = kavrex.minimize(rastrigin, [3.0] * N, -5.0, 5.0, min_step_size=1e-6,
                             restarts=3, popsize_factor=1.5, seed=99, log=tmp_path / "r.csv")
    runs = result.runs
    assert [r.run for r in runs] == [0, 1, 2, 3]
    assert [r.popsize for r in runs] == [10, 15, 22, 34]
    assert [r.stop_reason for r in runs] == ["min_step_size"] * 4
    assert result.stop_reason == "min_step_size" and "best of 4 runs" in result.message
    assert runs[0].seed == result.seed == 99 and len({r.seed for r in runs}) == 4
    best = min(runs, key=lambda r: r.fun)
    assert (result.fun, tuple(result.x)) == (best.fun, best.x)
    assert result.evaluations == sum(r.evaluations for r in runs)
    assert result.evaluations == sum(r.popsize * r.generations for r in runs)
    # One history over all runs: generations counted on, each tagged with its run.
    history = result.history
    assert [e.generation for e in history] == list(range(1, result.generations + 1))
    assert [e.run for e in history] == [r.run for r in runs for _ in range(r.generations)]
    assert history[-1].evaluations == result.evaluations
    assert [e.sigma for e in history if e.run != 0][0] == 0.01
    # The log holds every generation, bit for bit, and a line per restart.
    assert kavrex.read_trace(tmp_path / "r.csv") == history
    comments = [line for line in (tmp_path / "r.csv").read_text().splitlines() if line[0] == "#"]
    assert comments[1:] == ["# restart %d, seed %d, popsize %d" % (r.run, r.seed, r.popsize)
                            for r in runs[1:]]
    # The seed replays the whole call.
    again = kavrex.minimize(rastrigin, [3.0] * N, -5.0, 5.0, min_step_size=1e-6, restarts=3,
                            popsize_factor=1.5, seed=99)
    assert again.runs == runs


@pytest.mark.parametrize("limits, reason, runs", [
    (dict(target=0.1), "target", 1),
    (dict(max_evaluations=450), "max_evaluations", None),
    (dict(max_generations=25), "max_generations", None),
])
def test_restarts_end_with_the_budget_or_the_target(limits, reason, runs):
    result = kavrex.minimize(shifted_sphere, [0.0] * N, -5.0, 5.0, min_step_size=1e-3,
                             restarts=20, **limits)
    assert result.stop_reason == reason
    if runs is not None:
        assert len(result.runs) == runs
    assert result.evaluations <= limits.get("max_evaluations", math.inf)
    assert result.generations <= limits.get("max_generations", math.inf)


def test_bounds_give_the_run_lower_and_upper_give():
    lower, upper = [-5.0, -1.0, 0.0, -3.0], [5.0, 2.0, 0.5, 3.0]
    box = kavrex.minimize(rastrigin, [0.2] * N, lower, upper, seed=3, max_generations=80)
    pairs = kavrex.minimize(rastrigin, [0.2] * N, bounds=list(zip(lower, upper)), seed=3,
                            max_generations=80)
    assert pairs.history == box.history and pairs.x.tobytes() == box.x.tobytes()


def test_log_is_the_demos_trace(tmp_path):
    # The demo's sphere, evaluated in the same order, gives the same doubles,
    # so the same seed gives the same run: the two files agree byte for byte.
    demo = os.environ.get("KAVREX_DEMO")
    if not demo:
        pytest.skip("KAVREX_DEMO names no kavrex-demo")
    n, seed = 3, 4711
    subprocess.run([demo, "--dim", str(n), "--seed", str(seed), "--quiet", "--trace",
                    str(tmp_path / "demo.csv")], check=True, capture_output=True)
    centre, half = 0.0, 5.0
    x_opt = [centre + half * (0.2 + 0.3 * (i / (n - 1))) for i in range(n)]

    def sphere(x):
        q = 0.0
        for i in range(n):
            q += (x[i] - x_opt[i]) * (x[i] - x_opt[i])
        return q

    kavrex.minimize(sphere, [0.0] * n, -5.0, 5.0, target=1e-10, max_generations=10000,
                    seed=seed, log=tmp_path / "python.csv")
    assert (tmp_path / "python.csv").read_bytes() == (tmp_path / "demo.csv").read_bytes()


def test_all_nan_generations_do_not_stick():
    calls = []

    def undefined_at_first(x):
        calls.append(x)
        return math.nan if len(calls) <= 20 else shifted_sphere(x)

    result = kavrex.minimize(undefined_at_first, [0.0] * N, -5.0, 5.0, max_generations=200)
    first, second, third = result.history[:3]
    assert math.isnan(first.best_of_generation) and math.isnan(second.best_so_far)
    assert third.best_so_far == third.best_of_generation < math.inf
    assert result.fun < 1e-6 and result.fun == shifted_sphere(result.x)


def failing(x):
    raise RuntimeError("evaluation failed")


@pytest.mark.parametrize("f, map_like, error, message", [
    (failing, None, RuntimeError, "evaluation failed"),
    (lambda x: "high", None, TypeError, "quality 0 must be a real number"),
    (shifted_sphere, lambda f, xs: [f(x) for x in xs][:-1], kavrex.ArgumentError,
     "map returned 9 qualities for 10 candidates"),
])
def test_failures_end_the_run(f, map_like, error, message):
    with pytest.raises(error, match=message):
        kavrex.minimize(f, [0.0] * N, -5.0, 5.0, map=map_like)
    # The conftest fixture checks that no run is left behind.


@pytest.mark.parametrize("kwargs, error, message", [
    (dict(max_generations=0), kavrex.ArgumentError, "max_generations is 0"),
    (dict(max_generations=2.0), TypeError, "max_generations must be an integer"),
    (dict(max_evaluations=5), kavrex.ArgumentError, "max_evaluations is 5: less than one generation"),
    (dict(restarts=-1), kavrex.ArgumentError, "restarts is -1"),
    (dict(popsize_factor=0.5), kavrex.ArgumentError, "popsize_factor is 0.5"),
    (dict(callback=3), TypeError, "callback must be callable"),
    (dict(log="/nonexistent/dir/run.csv"), FileNotFoundError, "run.csv"),
    (dict(target=math.nan), kavrex.ArgumentError, "target is NaN"),
    (dict(min_step_size=math.nan), kavrex.ArgumentError, "min_step_size is NaN"),
    (dict(map=42), TypeError, "map must be callable"),
    (dict(lower=[-5.0]), kavrex.ArgumentError, "lower has 1 values, but x0 has 4"),
    (dict(bounds=[(-5.0, 5.0)] * N), kavrex.ArgumentError, "bounds and lower/upper both given"),
    (dict(callback=lambda opt: np.ones(2)), TypeError, "neither true nor false"),
    (dict(checkpoint_every=0), kavrex.ArgumentError, "checkpoint_every is 0"),
])
def test_bad_arguments(kwargs, error, message):
    args = dict(f=shifted_sphere, x0=[0.0] * N, lower=-5.0, upper=5.0)
    args.update(kwargs)
    with pytest.raises(error, match=message):
        kavrex.minimize(**args)


@pytest.mark.parametrize("first, factor, run, popsize", [
    (10, 2.0, 16, 655360),
    (10, 2.0, 17, 1000000),   # 1,310,720: beyond what the library takes
    (10, 1e6, 1000, 1000000),  # beyond the largest float
])
def test_restart_populations_stop_at_the_librarys_largest(first, factor, run, popsize):
    from kavrex.minimize import _run_popsize
    assert _run_popsize(first, factor, run) == popsize
