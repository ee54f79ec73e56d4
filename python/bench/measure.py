"""Measurements behind the guidance of docs/python.md and docs/c-hosts.md
(not a test; each prints a table).

    PYTHONPATH=python python3 python/bench/measure.py restarts   # about a minute on 6 cores
    PYTHONPATH=python python3 python/bench/measure.py spread
    PYTHONPATH=python python3 python/bench/measure.py threshold
    PYTHONPATH=python python3 python/bench/measure.py discus
    PYTHONPATH=python python3 python/bench/measure.py stall
    PYTHONPATH=python python3 python/bench/measure.py cluster
    PYTHONPATH=python python3 python/bench/measure.py threads     # about a minute
    PYTHONPATH=python python3 python/bench/measure.py checkpoints
    PYTHONPATH=python python3 python/bench/measure.py wider       # about 20 s on 6 cores
    PYTHONPATH=python python3 python/bench/measure.py islands     # about 30 s on 6 cores

The runs of a table go to processes, six at a time: their evaluations are
Python and hold the interpreter lock.  threads measures runs in threads of
one process, each with an Optimizer of its own.
"""

import math
import os
import statistics
import sys
import tempfile
import threading
import time
from concurrent.futures import ProcessPoolExecutor

import numpy as np

import kavrex

N = 10
SEEDS = range(1, 16)
WORKERS = 6


def rotation(n, seed):
    q, r = np.linalg.qr(np.random.default_rng(seed).standard_normal((n, n)))
    return q * np.sign(np.diag(r))


class Rastrigin:
    """Rotated Rastrigin in [-5.12, 5.12]^N, optimum 0 at a point off the centre."""

    box = 5.12

    def __init__(self, n):
        self.r = rotation(n, 11)
        self.x_opt = np.random.default_rng(12).uniform(-2.0, 2.0, n)

    def __call__(self, x):
        z = self.r @ (x - self.x_opt)
        return float(np.sum(z * z + 10.0 * (1.0 - np.cos(2.0 * np.pi * z))))


class Ackley:
    """The classic Ackley function in [-32.768, 32.768]^N, optimum 0 off the centre."""

    box = 32.768

    def __init__(self, n):
        self.x_opt = np.random.default_rng(13).uniform(-10.0, 10.0, n)

    def __call__(self, x):
        z = x - self.x_opt
        return float(-20.0 * np.exp(-0.2 * np.sqrt(np.mean(z * z)))
                     - np.exp(np.mean(np.cos(2.0 * np.pi * z))) + 20.0 + np.e)


class Discus:
    """Rotated discus, condition 1e6, optimum 0 off the centre of [-5, 5]^N."""

    box = 5.0

    def __init__(self, n):
        self.r = rotation(n, 14)
        self.x_opt = np.random.default_rng(15).uniform(-3.0, 3.0, n)

    def __call__(self, x):
        z = self.r @ (x - self.x_opt)
        return float(1e6 * z[0] ** 2 + np.sum(z[1:] ** 2))


class Sphere:
    """Optimum at 1.5 to 3 whatever the box."""

    def __init__(self, n, box):
        self.box = box
        self.x_opt = 3.0 * np.linspace(0.5, 1.0, n)

    def __call__(self, x):
        return float(np.sum((x - self.x_opt) ** 2))


def one_run(args):
    problem, n, seed, kwargs = args
    box = problem.box
    t = time.perf_counter()
    r = kavrex.minimize(problem, np.zeros(n), -box, box, seed=seed, **kwargs)
    at_bound = int(np.sum(np.abs(np.abs(r.x) - box) < 1e-9 * box))
    distance = float(np.linalg.norm(r.x - problem.x_opt)) if hasattr(problem, "x_opt") else 0.0
    return (r.fun, r.nfev, r.nit, len(r.runs), r.stop_reason, r.history[-1].sigma, at_bound,
            distance, time.perf_counter() - t)


def runs(pool, problem, n, kwargs, seeds=SEEDS):
    return list(pool.map(one_run, [(problem, n, s, kwargs) for s in seeds]))


def median(values):
    return statistics.median(values)


BUDGET = 100_000


def budget_runs(pool, problem, **kwargs):
    """The runs of the seeds with BUDGET evaluations and no generation limit."""
    return runs(pool, problem, N, dict(max_evaluations=BUDGET, max_generations=None, **kwargs))


def restarts(pool):
    print("final error over %d seeds, N = %d, %d evaluations at most, popsize 10, start at"
          " the box centre, popsize_factor 2" % (len(SEEDS), N, BUDGET))
    print("| problem | restarts | min_step_size | median error | best | worst | median runs |")
    print("|---|---|---|---|---|---|---|")
    for problem in (Rastrigin(N), Ackley(N)):
        for k, floor in ((0, 1e-8), (9, 1e-8), (9, 1e-12)):
            found = budget_runs(pool, problem, min_step_size=floor, restarts=k)
            errors = [f[0] for f in found]
            print("| %s | %d | %g | %.3g | %.3g | %.3g | %g |" % (
                type(problem).__name__, k, floor, median(errors), min(errors), max(errors),
                median([f[3] for f in found])))


class ShiftedRastrigin(Rastrigin):
    """Rastrigin in [-5.12, 5.12]^N, shifted off the centre, not rotated."""

    def __init__(self, n):
        super().__init__(n)
        self.r = np.eye(n)


def wider(pool):
    print("final error over %d seeds, N = %d, %d evaluations at most, 9 restarts, start at"
          " the box centre: the first step" % (len(SEEDS), N, BUDGET))
    print("| problem | first step | median error | best | worst |")
    print("|---|---|---|---|---|")
    for problem in (ShiftedRastrigin(N), Rastrigin(N)):
        for step in (dict(spread=10.0), dict(spread=50.0), dict(sigma0=2.0)):
            found = budget_runs(pool, problem, min_step_size=1e-8, restarts=9, **step)
            errors = [f[0] for f in found]
            print("| %s | %s | %.3g | %.3g | %.3g |" % (
                type(problem).__name__, ", ".join("%s=%g" % kv for kv in step.items()),
                median(errors), min(errors), max(errors)))


def island_run(args):
    """Four islands, slices of 25 generations, half of each round's slices to
    the leader, its best point injected into the others; an island that
    stops on its step size starts again at x0 with a fresh seed."""
    problem, n, seed = args
    box = problem.box
    count, slice_, evaluations = 4, 25, 0
    started = [0]

    def island():
        started[0] += 1
        return kavrex.Optimizer(np.zeros(n), -box, box, seed=seed * 1000 + started[0],
                                min_step_size=1e-8)

    def advance(opt, generations, migrant):
        if migrant is not None:
            opt.inject(migrant)
        for _ in range(generations):
            if opt.should_stop():
                break
            opt.tell([problem(x) for x in opt.ask()])
        return generations * opt.popsize

    islands = [island() for _ in range(count)]
    best = math.inf
    for round_ in range(10**6):
        order = sorted(range(count), key=lambda i: islands[i].best_f if round_ else i)
        leader, rest = order[0], order[1:]
        migrant = islands[leader].best_x
        evaluations += advance(islands[leader], (count // 2) * slice_, None)
        for j in range(count // 2):
            evaluations += advance(islands[rest[(round_ + j) % len(rest)]], slice_, migrant)
        best = min(best, min(opt.best_f for opt in islands))
        for i, opt in enumerate(islands):
            if opt.stop_reason is not None:
                opt.close()
                islands[i] = island()
        if evaluations >= BUDGET:
            break
    for opt in islands:
        opt.close()
    return best


def islands(pool):
    print("final error over %d seeds, N = %d, about %d evaluations: restarts against"
          " islands (half the slices to the leader, its best point migrating)"
          % (len(SEEDS), N, BUDGET))
    print("| problem | scheme | median error | best | worst |")
    print("|---|---|---|---|---|")
    for problem in (ShiftedRastrigin(N), Rastrigin(N), Ackley(N)):
        found = [f[0] for f in budget_runs(pool, problem, min_step_size=1e-8, restarts=9)]
        print("| %s | restarts=9 | %.3g | %.3g | %.3g |" % (
            type(problem).__name__, median(found), min(found), max(found)))
        found = list(pool.map(island_run, [(problem, N, s) for s in SEEDS]))
        print("| %s | 4 islands | %.3g | %.3g | %.3g |" % (
            type(problem).__name__, median(found), min(found), max(found)))


def spread(pool):
    print("sphere, N = 10, optimum at 1.5 to 3, start at the box centre 0, target 1e-10:"
          " generations (median over 15 seeds) and runs that reached the target")
    print("| box | spread | median generations | reached |")
    print("|---|---|---|---|")
    for box in (5.0, 50.0, 500.0):
        for s in (0.1, 1.0, 3.0, 10.0, 30.0, 100.0):
            found = runs(pool, Sphere(N, box), N, dict(spread=s, target=1e-10,
                                                     max_generations=20000))
            print("| [-%g, %g] | %g | %g | %d/15 |" % (
                box, box, s, median([f[2] for f in found]),
                sum(f[4] == "target" for f in found)))


def threshold(pool):
    print("sphere, N = 10, box [-5, 5], spread 10: what a step-size floor leaves")
    print("| min_step_size | median generations | median distance to the optimum |")
    print("|---|---|---|")
    for floor in (1e-4, 1e-6, 1e-8, 1e-10, 1e-12):
        found = runs(pool, Sphere(N, 5.0), N, dict(min_step_size=floor, max_generations=20000))
        print("| %g | %g | %.2g |" % (floor, median([f[2] for f in found]),
                                      median([f[7] for f in found])))


class SigmaWatch:
    """A callback that keeps the largest step size after the first 200 generations."""

    def __init__(self):
        self.largest = 0.0

    def __call__(self, opt):
        if opt.generation > 200:
            self.largest = max(self.largest, opt.step_size)


def discus_run(args):
    n, seed, kwargs = args
    problem = Discus(n)
    watch = SigmaWatch()
    r = kavrex.minimize(problem, np.zeros(n), -problem.box, problem.box, seed=seed,
                        callback=watch, **kwargs)
    return r.fun, watch.largest


def discus(pool):
    budget = 200_000
    print("rotated discus (condition 1e6), box [-5, 5], start at the centre, %d evaluations"
          " at most, target 1e-10: 15 seeds" % budget)
    print("| N | settings | median final quality | reached 1e-10 | runs whose sigma hit 0.1 after"
          " generation 200 |")
    print("|---|---|---|---|---|")
    settings = (("spread 10 (default)", dict(spread=10.0)),
                ("spread 1", dict(spread=1.0)),
                ("spread 0.3", dict(spread=0.3)),
                ("spread 0.1", dict(spread=0.1)),
                ("popsize 40", dict(spread=10.0, popsize=40)),
                ("restarts 5, min_step_size 1e-3", dict(restarts=5, min_step_size=1e-3)))
    for n in (30, 50):
        for label, kwargs in settings:
            kwargs = dict(dict(max_evaluations=budget, max_generations=None, min_step_size=1e-10,
                               target=1e-10), **kwargs)
            found = list(pool.map(discus_run, [(n, s, kwargs) for s in SEEDS]))
            print("| %d | %s | %.3g | %d/15 | %d/15 |" % (
                n, label, median([f[0] for f in found]), sum(f[0] <= 1e-10 for f in found),
                sum(f[1] >= 0.1 for f in found)))


def stall(_pool):
    n = 30
    problem = Discus(n)
    print("rotated discus, N = %d, spread 10, seed 1: the parent (best of its generation)" % n)
    print("| generation | best of generation | best so far | sigma | parent's parameters within"
          " 1 % of a bound |")
    print("|---|---|---|---|---|")
    with kavrex.Optimizer(np.zeros(n), -problem.box, problem.box, 10.0, seed=1) as opt:
        for g in range(1, 20001):
            candidates = opt.ask()
            qualities = [problem(x) for x in candidates]
            parent = candidates[opt.tell(qualities)[0]]
            if g in (1, 10, 30, 100, 300, 1000, 3000, 10000, 20000):
                print("| %d | %.3g | %.3g | %.3g | %d |" % (
                    g, min(qualities), opt.best_f, opt.step_size,
                    np.sum(problem.box - np.abs(parent) < 0.01 * problem.box)))


def cluster(_pool):
    from dask.distributed import Client, LocalCluster

    def slow(delay):
        def f(x):
            if delay:
                time.sleep(delay)
            return float(np.sum((x - 0.3) ** 2))
        return f

    print("seconds per generation of 10 candidates, N = 10: built-in map against a dask"
          " LocalCluster of 10 worker processes on this machine")
    print("| evaluation time | built-in map | dask client.map |")
    print("|---|---|---|")
    with LocalCluster(n_workers=10, threads_per_worker=1, dashboard_address=None) as lc:
        with Client(lc) as client:
            for delay in (0.0, 0.001, 0.01, 0.1):
                line = []
                for map_ in (None, client.map):
                    generations = 300 if delay < 0.01 else 20
                    t = time.perf_counter()
                    kavrex.minimize(slow(delay), np.zeros(N), -5.0, 5.0, map=map_,
                                    max_generations=generations, min_step_size=0.0)
                    line.append((time.perf_counter() - t) / generations)
                print("| %g s | %.4f | %.4f |" % (delay, line[0], line[1]))


def threads(_pool):
    # The quality is one numpy call on the whole generation, so that the
    # library's step is most of what a generation costs.
    def run(n, generations, seed, barrier):
        with kavrex.Optimizer(np.zeros(n), -5.0, 5.0, 10.0, seed=seed) as opt:
            barrier.wait()
            for _ in range(generations):
                x = opt.ask()
                opt.tell(np.sum(x * x, axis=1))

    print("K threads, each with an Optimizer of its own (lambda = 10): generations per"
          " second of all K, relative to one thread; best of 3")
    print("| N | generations per second, K = 1 | K = 2 | K = 4 | K = 8 |")
    print("|---|---|---|---|---|")
    for n, generations in ((10, 2000), (100, 200)):
        rates = []
        for k in (1, 2, 4, 8):
            best = 0.0
            for _ in range(3):
                barrier = threading.Barrier(k + 1)
                workers = [threading.Thread(target=run, args=(n, generations, i + 1, barrier))
                           for i in range(k)]
                for w in workers:
                    w.start()
                barrier.wait()
                t = time.perf_counter()
                for w in workers:
                    w.join()
                best = max(best, k * generations / (time.perf_counter() - t))
            rates.append(best)
        print("| %d | %.0f | %s |" % (n, rates[0], " | ".join(
            "%.2f" % (r / rates[0]) for r in rates[1:])))
        sys.stdout.flush()


def checkpoint_saves():
    """minimize(checkpoint=..., checkpoint_every=10) over 5,000 generations
    at N = 10: seconds a generation, and the median save around generation
    500 and before 5,000 (the tests hold the two to a loose bound)."""
    module = sys.modules["kavrex.minimize"]
    save = module._Progress.save
    times = {}

    def timed(progress, path, opt):
        t = time.perf_counter()
        save(progress, path, opt)
        times[len(progress.history)] = time.perf_counter() - t

    module._Progress.save = timed
    try:
        with tempfile.TemporaryDirectory() as folder:
            t = time.perf_counter()
            kavrex.minimize(lambda x: float(np.sum(x * x)), np.ones(N), -5.0, 5.0,
                            max_generations=5000, min_step_size=0.0, seed=1,
                            checkpoint=os.path.join(folder, "run.ckpt"), checkpoint_every=10)
            total = time.perf_counter() - t
    finally:
        module._Progress.save = save
    return (total / 5000, median([times[g] for g in range(410, 600, 10)]),
            median([times[g] for g in range(4810, 5000, 10)]))


def checkpoints(_pool):
    generation, early, late = checkpoint_saves()
    print("minimize(checkpoint=..., checkpoint_every=10), N = 10, 5,000 generations: %.3f ms"
          " a generation; a save at generation 500 %.3f ms, at 5,000 %.3f ms (%.2fx)"
          % (1e3 * generation, 1e3 * early, 1e3 * late, late / early))


if __name__ == "__main__":
    what = sys.argv[1:] or ["restarts", "spread", "threshold", "discus", "stall", "cluster"]
    with ProcessPoolExecutor(WORKERS) as pool:
        for name in what:
            t = time.perf_counter()
            globals()[name](pool)
            print("(%.0f s)\n" % (time.perf_counter() - t))
            sys.stdout.flush()
