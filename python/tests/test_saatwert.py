"""Seeds: an integer replays a run; None gives independent runs, also
when they start side by side in several processes."""

import concurrent.futures

import pytest

import kavrex
from problems import shifted_sphere

N = 4


def generations(seed, count=5):
    """The candidates of the first count generations, and the seed used."""
    with kavrex.Optimizer([0.0] * N, -5.0, 5.0, 10.0, seed=seed) as opt:
        seen = []
        for _ in range(count):
            candidates = opt.ask()
            seen.append(candidates.tolist())
            opt.tell([shifted_sphere(x) for x in candidates])
        return seen, opt.seed


@pytest.mark.parametrize("seed", [0, 1, 2**31, 2**32 - 1])
def test_equal_seeds_give_equal_runs_and_the_seed_is_kept(seed):
    first, used = generations(seed)
    assert used == seed
    assert generations(seed)[0] == first
    assert generations((seed + 1) % 2**32)[0] != first


def test_without_a_seed_runs_differ_and_each_can_be_replayed():
    runs = [generations(None) for _ in range(3)]
    assert len({seed for _, seed in runs}) == 3
    assert len({repr(seen) for seen, _ in runs}) == 3
    for seen, seed in runs:
        assert 0 <= seed < 2**32
        assert generations(seed)[0] == seen


def restart(seed):
    # Module level, so that a process pool can pickle it.
    result = kavrex.minimize(shifted_sphere, [0.0] * N, -5.0, 5.0, max_generations=40,
                             seed=seed)
    return result.fun, tuple(result.x), result.seed


@pytest.mark.parametrize("seeds, distinct", [([None] * 8, 8), ([12345] * 8, 1)])
def test_restarts_in_a_process_pool(seeds, distinct):
    with concurrent.futures.ProcessPoolExecutor(4) as pool:
        results = list(pool.map(restart, seeds))
    assert len({(fun, x) for fun, x, _ in results}) == distinct
    assert len({seed for _, _, seed in results}) == distinct
    # Each result is the run of the seed it reports.
    assert restart(results[0][2]) == results[0]
