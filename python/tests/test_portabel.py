"""The portable way: a seeded portable run replays, keeps its way through a
pickle, and the flag is checked like every other argument."""

import pickle

import pytest

import kavrex
from problems import rastrigin, shifted_sphere

N = 5


def candidates(opt, generations=40):
    seen = []
    for _ in range(generations):
        xs = opt.ask()
        seen.append(xs.tobytes())
        opt.tell([rastrigin(x) for x in xs])
    return seen


def test_a_portable_run_replays_and_keeps_its_way_through_a_pickle():
    with kavrex.Optimizer([0.5] * N, -5.0, 5.0, 3.0, seed=11, portable=True) as a:
        assert a.portable
        first = candidates(a, 10)
        copy = pickle.loads(pickle.dumps(a))
        assert copy.portable
        assert candidates(copy) == candidates(a)
        copy.close()
    with kavrex.Optimizer([0.5] * N, -5.0, 5.0, 3.0, seed=11, portable=True) as b:
        assert candidates(b, 10) == first
    with kavrex.Optimizer([0.5] * N, -5.0, 5.0, 3.0, seed=11) as c:
        assert not c.portable


@pytest.mark.parametrize("value", ["yes", 1, None])
def test_portable_is_true_or_false(value):
    with pytest.raises(TypeError, match="portable must be True or False"):
        kavrex.Optimizer([0.0] * N, -5.0, 5.0, portable=value)
    with pytest.raises(TypeError, match="portable must be True or False"):
        kavrex.minimize(shifted_sphere, [0.0] * N, -5.0, 5.0, portable=value)


def test_minimize_portable_gives_the_same_result_for_the_same_seed():
    runs = [kavrex.minimize(shifted_sphere, [0.0] * N, -5.0, 5.0, seed=3, max_generations=200,
                            portable=True) for _ in range(2)]
    assert runs[0].x.tobytes() == runs[1].x.tobytes()
    assert runs[0].evaluations == runs[1].evaluations
