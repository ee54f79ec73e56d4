"""What users of pycma and cmaes reach for first: sigma0, the stops tolfun,
tolx and timeout, the warning for an x0 outside its box, the log of an
ask/tell loop, progress on a terminal, the package's namespace."""

import warnings

import numpy as np
import pytest

import kavrex
from kavrex import optimizer as optimizer_module
from problems import shifted_sphere

N = 3
BOX = dict(lower=[-5.0, 0.0, -1.0], upper=[5.0, 10.0, 1.0])


@pytest.mark.parametrize("x0, sigma0", [
    ([0.0, 5.0, 0.0], [0.1, 0.3, 0.02]),     # the middle of each box
    ([3.5, 1.0, -0.6], 0.05),                # off the middle: the slope is less
    ([5.0, 0.0, 1.0], 0.01),                 # on a bound: the fold-back
])
def test_sigma0_is_the_first_generations_spread_in_x(x0, sigma0):
    # 4,000 candidates of one generation: their spread is sigma0 within 5%
    # (the sample's own error is about 1%); on a bound the folded
    # displacement's mean absolute value is what sigma0 gives.
    with kavrex.Optimizer(x0, sigma0=sigma0, popsize=4000, seed=12, **BOX) as opt:
        x = opt.ask()
    expected = np.broadcast_to(np.asarray(sigma0, dtype=float), (N,))
    lo, hi = np.array(BOX["lower"]), np.array(BOX["upper"])
    on_bound = (np.array(x0) == lo) | (np.array(x0) == hi)
    spread = np.where(on_bound, np.mean(np.abs(x - np.array(x0)), axis=0), np.std(x, axis=0))
    assert np.all(np.abs(spread / expected - 1) < 0.05), spread


def test_spread_and_sigma0_are_one_or_the_other():
    with pytest.raises(kavrex.ArgumentError, match="spread and sigma0 both given"):
        kavrex.Optimizer([0.0] * N, spread=1.0, sigma0=0.1, **BOX)
    with pytest.raises(kavrex.ArgumentError, match=r"sigma0\[1\] is 0.0: every sigma0 must be positive"):
        kavrex.minimize(shifted_sphere, [0.0] * N, sigma0=[0.1, 0.0, 0.1], **BOX)
    # Neither: the default spread of 10, as before.
    with kavrex.Optimizer([0.0] * N, seed=1, **BOX) as default, \
            kavrex.Optimizer([0.0] * N, spread=10.0, seed=1, **BOX) as ten:
        assert np.array_equal(default.ask(), ten.ask())


def flat_then(x):
    return 1.0


def test_tolfun_fires_when_its_window_is_full_and_not_before():
    # A flat f: the window of 10 + ceil(30 N / popsize) = 19 generations.
    with kavrex.Optimizer([0.0] * N, tolfun=1e-12, seed=2, **BOX) as opt:
        told = 0
        while not opt.should_stop():
            opt.tell([flat_then(x) for x in opt.ask()])
            told += 1
        assert (told, opt.stop_reason) == (19, "tolfun")
    # Qualities of the last generation that spread more than tolfun hold it off.
    with kavrex.Optimizer([0.0] * N, tolfun=0.5, max_generations=40, seed=2, **BOX) as opt:
        while not opt.should_stop():
            opt.ask()
            opt.tell([float(k) for k in range(10)])
        assert opt.stop_reason == "max_generations"


def test_tolx_fires_at_the_first_generation_spread_below_it():
    with kavrex.Optimizer([0.0] * N, tolx=1e-3, max_generations=2000, seed=3, **BOX) as opt:
        while True:
            x = opt.ask()
            below = bool(np.all(np.std(x, axis=0) < 1e-3))
            assert (opt.stop_reason == "tolx") == below
            if below:
                break
            opt.tell([shifted_sphere(v) for v in x])
        assert opt.generation > 10


def test_timeout_counts_wall_time_and_survives_a_save(monkeypatch, tmp_path):
    now = [1000.0]
    monkeypatch.setattr(optimizer_module, "_clock", lambda: now[0])
    with kavrex.Optimizer([0.0] * N, timeout=60.0, seed=4, **BOX) as opt:
        now[0] += 59.9
        assert opt.stop_reason is None
        opt.save(tmp_path / "opt.ckpt")
        now[0] += 0.1
        assert opt.stop_reason == "timeout"
    now[0] += 500.0   # the loaded one counts on from its save: 59.9 s
    with kavrex.Optimizer.load(tmp_path / "opt.ckpt") as loaded:
        assert loaded.stop_reason is None
        now[0] += 0.1
        assert loaded.stop_reason == "timeout"


@pytest.mark.parametrize("limits, reason, runs", [
    (dict(tolfun=1e-6), "tolfun", 3),    # each run ends converged and the next starts
    (dict(tolx=1e-4), "tolx", 3),
    (dict(timeout=0.0), "timeout", 1),   # the whole call
])
def test_minimize_restarts_after_tolfun_and_tolx_and_names_each_runs_stop(limits, reason, runs):
    result = kavrex.minimize(shifted_sphere, [0.0] * N, restarts=2, seed=5, min_step_size=0,
                             max_generations=5000, **BOX, **limits)
    assert [r.stop_reason for r in result.runs] == [reason] * runs
    assert result.stop_reason == reason and result.success == (reason != "timeout")


def test_an_x0_outside_its_box_is_warned_about():
    with pytest.warns(UserWarning, match=r"x0\[1\] is 11.0, outside its box \[0.0, 10.0\]"):
        kavrex.Optimizer([0.0, 11.0, -2.0], seed=1, **BOX).close()
    with pytest.warns(UserWarning, match=r"x0\[2\] is -2.0, outside its box \[-1.0, 1.0\]"):
        kavrex.minimize(shifted_sphere, [0.0, 1.0, -2.0], max_generations=2, **BOX)
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        kavrex.Optimizer([5.0, 0.0, 1.0], seed=1, **BOX).close()   # on the bounds: no warning


def test_the_log_of_an_ask_tell_loop_is_minimizes(tmp_path):
    result = kavrex.minimize(shifted_sphere, [0.0] * N, seed=6, max_generations=40,
                             log=tmp_path / "minimize.csv", **BOX)
    with kavrex.Optimizer([0.0] * N, seed=6, max_generations=40, min_step_size=1e-12,
                          log=tmp_path / "loop.csv", **BOX) as opt:
        while not opt.should_stop():
            opt.tell([shifted_sphere(x) for x in opt.ask()])
    assert (tmp_path / "loop.csv").read_bytes() == (tmp_path / "minimize.csv").read_bytes()
    assert result.generations == 40


def test_a_log_that_cannot_be_written_leaves_no_run(run_objects):
    with pytest.raises(FileNotFoundError, match="loop.csv"):
        kavrex.Optimizer([0.0] * N, log="/nonexistent/dir/loop.csv", **BOX)
    assert run_objects.live() == 0


def test_verbose_shows_progress_and_a_pipe_by_default_nothing(capsys):
    kavrex.minimize(shifted_sphere, [0.0] * N, max_generations=30, seed=7, verbose=True, **BOX)
    shown = capsys.readouterr().err
    assert "generation 1," in shown and "generation 30," in shown and "max_generations" in shown
    kavrex.minimize(shifted_sphere, [0.0] * N, max_generations=30, seed=7, **BOX)
    assert capsys.readouterr().err == ""


def test_the_namespace_holds_the_packages_names_only():
    stray = {name for name in dir(kavrex) if not name.startswith("_")} - set(kavrex.__all__)
    # Besides the names of __all__ only the package's own modules.
    assert stray <= {"errors", "optimizer"} and not hasattr(kavrex, "sys")
