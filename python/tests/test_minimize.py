"""minimize: results, stop reasons, evaluation through map-like callables."""

import concurrent.futures
import math
import multiprocessing

import pytest

import kavrex
from problems import optimum, shifted_sphere

N = 4


def sphere_of_process(x):
    # Module level, so that a process pool can pickle it.
    return shifted_sphere(x)


@pytest.fixture(params=["none", "builtin", "threads", "processes"])
def map_like(request):
    if request.param == "none":
        yield None
    elif request.param == "builtin":
        yield map
    elif request.param == "threads":
        with concurrent.futures.ThreadPoolExecutor(4) as executor:
            yield executor.map
    else:
        with multiprocessing.Pool(2) as pool:
            yield pool.map


def test_result_fields(map_like):
    result = kavrex.minimize(sphere_of_process, [0.0] * N, -5.0, 5.0, popsize=12,
                             target=1e-10, max_generations=2000, map=map_like)
    assert result.stop_reason == "target" and "target" in result.message
    assert result.fun <= 1e-10 and result.fun == sphere_of_process(result.x)
    assert result.x == pytest.approx(optimum(N), abs=1e-4)
    history = result.history
    assert result.generations == len(history) > 1
    assert result.evaluations == 12 * result.generations
    assert [e.generation for e in history] == list(range(1, len(history) + 1))
    assert [e.evaluations for e in history] == [12 * g for g in range(1, len(history) + 1)]
    for before, after in zip(history, history[1:]):
        assert after.best_so_far <= before.best_so_far
        assert after.best_so_far <= after.best_of_generation
    assert all(0 < e.sigma <= 0.1 for e in history)
    assert history[-1].best_so_far == result.fun
    assert list(history[-1].x) == result.x
    assert min(e.best_of_generation for e in history) == result.fun


@pytest.mark.parametrize("limits, reason, generations", [
    (dict(max_generations=3), "max_generations", 3),
    (dict(min_step_size=1.0), "min_step_size", 1),   # sigma never exceeds 0.1
    (dict(target=1e9), "target", 1),
    (dict(target=1e9, min_step_size=1.0, max_generations=1), "target", 1),
])
def test_stop_reasons(limits, reason, generations):
    result = kavrex.minimize(shifted_sphere, [0.0] * N, -5.0, 5.0, **limits)
    assert (result.stop_reason, result.generations) == (reason, generations)
    assert result.evaluations == 10 * generations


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
    (lambda x: "high", None, TypeError, "quality 0 must be a number"),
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
    (dict(target=math.nan), kavrex.ArgumentError, "target is NaN"),
    (dict(min_step_size=math.nan), kavrex.ArgumentError, "min_step_size is NaN"),
    (dict(map=42), TypeError, "map must be callable"),
    (dict(lower=[-5.0]), kavrex.ArgumentError, "lower has 1 values, but x0 has 4"),
])
def test_bad_arguments(kwargs, error, message):
    args = dict(f=shifted_sphere, x0=[0.0] * N, lower=-5.0, upper=5.0)
    args.update(kwargs)
    with pytest.raises(error, match=message):
        kavrex.minimize(**args)
