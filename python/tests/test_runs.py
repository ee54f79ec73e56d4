"""Many runs in one process: side by side, in threads, in forked workers,
left open at the exit; and one Optimizer called from two threads at once."""

import concurrent.futures
import ctypes
import multiprocessing
import subprocess
import sys
import threading

import numpy as np
import pytest

import kavrex
from kavrex import _library
from problems import shifted_sphere

GENERATIONS = 12

# N, popsize and seed of runs stepped side by side: two share a seed, and
# the last one's arguments go to the default run too.
RUNS = [(3, 10, 1), (7, 4, 1), (2, 25, 2**32 - 1), (5, 10, 4711)]


def rastrigin(x):
    return float(np.sum(x ** 2 + 10.0 * (1.0 - np.cos(2.0 * np.pi * x))))


def start(n, popsize, seed):
    return kavrex.Optimizer([0.5] * n, -5.0, 5.0, 10.0, popsize, seed)


def steps(opt, count):
    """The candidates and step size of count generations, as exact floats."""
    seen = []
    for _ in range(count):
        x = opt.ask()
        seen.append((x.tolist(), opt.step_size))
        opt.tell([rastrigin(v) for v in x])
    return seen


def solo(n, popsize, seed):
    with start(n, popsize, seed) as opt:
        return steps(opt, GENERATIONS)


class DefaultRun:
    """The library's default run, started as start() starts an Optimizer but
    through the plain exports, past the binding."""

    def __init__(self, lib, n, popsize, seed):
        self.lib, self.n, self.popsize = lib, n, popsize
        vector = ctypes.c_double * n
        lib.set_AnzahlMaximaleNachkommen(popsize)
        lib.set_Saatwert(seed)
        assert lib.set_Startwerte(vector(*[0.5] * n), vector(*[-5.0] * n), vector(*[5.0] * n),
                                  None, vector(*[10.0] * n), None, n) == 1

    @property
    def step_size(self):
        return self.lib.get_Schrittweite()

    def ask(self):
        x, row = np.empty((self.popsize, self.n)), (ctypes.c_double * self.n)()
        for k in range(self.popsize):
            assert self.lib.get_Nachkommen_y(row, k) == 1
            x[k] = row
        return x

    def tell(self, qualities):
        ranking = kavrex.rank(qualities)
        assert self.lib.set_BesteNachkommen((ctypes.c_int * self.popsize)(*ranking),
                                            self.popsize) == 1


def test_runs_stepped_side_by_side_each_give_their_solo_run(default_run):
    alone = [solo(*run) for run in RUNS]
    runs = [start(*run) for run in RUNS] + [DefaultRun(default_run, *RUNS[-1])]
    seen = [[] for _ in runs]
    for _ in range(GENERATIONS):
        for run, s in zip(runs, seen):
            s += steps(run, 1)
    for opt in runs[:-1]:
        opt.close()
    assert seen == alone + [alone[-1]]


def minimize_rastrigin(n, seed):
    return kavrex.minimize(rastrigin, [3.0] * n, -5.12, 5.12, max_generations=400,
                           min_step_size=1e-4, restarts=3, seed=seed)


def test_minimize_in_four_threads_equals_one_after_another():
    dimensions, seeds = [2, 3, 4, 5], [1, 2, 3, 3]
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        in_threads = list(pool.map(minimize_rastrigin, dimensions, seeds))
    one_after_another = list(map(minimize_rastrigin, dimensions, seeds))
    assert all(len(r.runs) > 1 for r in in_threads)    # restarts included
    assert [(r.history, r.runs) for r in in_threads] == [
        (r.history, r.runs) for r in one_after_another]


def restart(seed):
    # Module level, so that the pool's workers find it.
    result = kavrex.minimize(shifted_sphere, [0.0] * 4, -5.0, 5.0, max_generations=40,
                             seed=seed)
    return result.fun, tuple(result.x)


@pytest.mark.skipif("fork" not in multiprocessing.get_all_start_methods(),
                    reason="this platform cannot fork")
def test_forked_workers_run_their_own_under_an_open_optimizer():
    with start(*RUNS[0]) as parent:
        before = steps(parent, 3)
        with multiprocessing.get_context("fork").Pool(2) as pool:
            forked = pool.map(restart, range(1, 7))
        after = steps(parent, GENERATIONS - 3)
    assert forked == [restart(seed) for seed in range(1, 7)]
    assert before + after == solo(*RUNS[0])


class HeldLibrary:
    """The library with get_Nachkommen_y_r held until go is set, so that a
    call of an Optimizer is surely under way in another thread."""

    def __init__(self, lib):
        self._lib = lib
        self.inside, self.go = threading.Event(), threading.Event()

    def __getattr__(self, name):
        return getattr(self._lib, name)

    def get_Nachkommen_y_r(self, lauf, values, row):
        self.inside.set()
        self.go.wait(30)
        return self._lib.get_Nachkommen_y_r(lauf, values, row)


@pytest.mark.parametrize("name, call", [
    ("ask", lambda opt: opt.ask()),
    ("tell", lambda opt: opt.tell([1.0] * 10)),
    ("generation", lambda opt: opt.generation),
    ("step_size", lambda opt: opt.step_size),
    ("close", lambda opt: opt.close()),
])
def test_one_optimizer_called_from_two_threads_is_refused(monkeypatch, name, call):
    alone = solo(3, 10, 5)[:2]
    held = HeldLibrary(_library.library())
    monkeypatch.setattr(_library, "library", lambda: held)
    with start(3, 10, 5) as opt:
        asked = []
        thread = threading.Thread(target=lambda: asked.append(opt.ask()))
        thread.start()
        try:
            assert held.inside.wait(30)
            with pytest.raises(kavrex.ConcurrentUseError,
                               match=r"Optimizer\.%s while another thread is in Optimizer\.ask of"
                                     r" the same Optimizer: one Optimizer serves one thread at a"
                                     r" time" % name):
                call(opt)
        finally:
            held.go.set()
            thread.join()
        # The refused call changed nothing: the run goes on as it does alone.
        seen = [(asked[0].tolist(), opt.step_size)]
        opt.tell([rastrigin(v) for v in asked[0]])
        assert seen + steps(opt, 1) == alone


# Runs left open at the exit, one of them in a daemon thread in mid-run:
# the exit releases them, or leaves the busy one to the operating system.
# The busy run is large enough (N = 200) for its matrices to be pages of
# their own, which a release under the thread would unmap.
LEFT_OPEN = """
import threading
import kavrex

def busy(started):
    opt = kavrex.Optimizer([0.0] * 200, -1.0, 1.0, 1.0)
    started.set()
    try:
        while True:
            opt.tell([float(sum(x * x)) for x in opt.ask()])
    except kavrex.KavrexError:
        pass    # the exit has ended its run

kept = [kavrex.Optimizer([0.0] * n, -1.0, 1.0, 1.0) for n in (1, 10, 100)]
started = threading.Event()
threading.Thread(target=busy, args=(started,), daemon=True).start()
started.wait()
print("exit with", len(kept), "runs open and one busy")
"""


def test_runs_left_open_at_the_exit(python_env, tmp_path):
    for _ in range(3):
        child = subprocess.run([sys.executable, "-c", LEFT_OPEN], env=python_env, cwd=tmp_path,
                               capture_output=True, text=True, timeout=120)
        assert (child.returncode, child.stderr) == (0, "")
