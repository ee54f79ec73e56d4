"""Keeping a run: an Optimizer pickled, copied or saved goes on bit for bit;
minimize's checkpoint resumes a killed call; damaged or foreign files are
refused."""

import copy
import json
import os
import pickle
import signal
import stat
import struct
import subprocess
import sys
import zlib

import numpy as np
import pytest

import kavrex
from kavrex import _checkpoint
from problems import rastrigin, shifted_sphere

N = 4
TESTS = os.path.dirname(os.path.abspath(__file__))


def go_on(opt, generations):
    """The bits of the next generations' candidates, told shifted-sphere
    qualities, and what opt reports after them."""
    seen = []
    for _ in range(generations):
        x = opt.ask()
        seen.append(x.tobytes())
        opt.tell([shifted_sphere(v) for v in x])
    return seen, (opt.generation, opt.step_size, opt.evaluations, opt.best_f,
                  None if opt.best_x is None else opt.best_x.tobytes(), opt.stop_reason)


def through_file(opt, tmp_path):
    opt.save(tmp_path / "opt.ckpt")
    return kavrex.Optimizer.load(tmp_path / "opt.ckpt")


KEEPING = {
    "pickle": lambda opt, tmp_path: pickle.loads(pickle.dumps(opt)),
    "deepcopy": lambda opt, tmp_path: copy.deepcopy(opt),
    "file": through_file,
}


@pytest.mark.parametrize("keep", sorted(KEEPING))
@pytest.mark.parametrize("popsize, generations, asked", [
    (10, 0, False),      # just started
    (10, 40, True),      # mid-run, between ask and tell
    (15, 25, False),     # rows beyond the row accessor's ten
])
def test_a_kept_optimizer_goes_on_bit_for_bit(tmp_path, keep, popsize, generations, asked):
    with kavrex.Optimizer([0.0] * N, -5.0, 5.0, popsize=popsize, seed=7,
                          max_generations=150) as opt:
        go_on(opt, generations)
        if asked:
            candidates = opt.ask()
        with KEEPING[keep](opt, tmp_path) as kept:
            assert repr(kept) == repr(opt) and kept.seed == opt.seed
            # Saving the kept run gives the same bytes.
            assert pickle.dumps(kept) == pickle.dumps(opt)
            if asked:
                # The pending generation is told without asking again.
                q = [shifted_sphere(x) for x in candidates]
                assert kept.tell(q) == opt.tell(q)
            assert go_on(kept, 110 - generations) == go_on(opt, 110 - generations)
            assert kept.should_stop() == opt.should_stop()


def test_a_closed_optimizer_is_not_kept(tmp_path):
    opt = kavrex.Optimizer([0.0] * N, -5.0, 5.0)
    opt.close()
    with pytest.raises(kavrex.RunClosedError, match="pickling after close"):
        pickle.dumps(opt)
    with pytest.raises(kavrex.RunClosedError, match="save after close"):
        opt.save(tmp_path / "opt.ckpt")
    assert not (tmp_path / "opt.ckpt").exists()


def crc_mended(data):
    return data[:12] + struct.pack("<I", zlib.crc32(data[16:])) + data[16:]


def repacked(change):
    def damage(data):
        state, run = _checkpoint.unpack(data, "test", "Optimizer")
        return _checkpoint.pack(*change(state, run))
    return damage


def flipped(offset):
    return lambda data: data[:offset] + bytes([data[offset] ^ 0x10]) + data[offset + 1:]


def at_generation(run, generation):
    """The library's state run with another generation number."""
    run = bytearray(run)
    struct.pack_into("<i", run, 28, generation)
    struct.pack_into("<I", run, len(run) - 4, zlib.crc32(bytes(run[:-4])))
    return bytes(run)


def test_a_run_stops_at_the_last_generation_the_library_counts(tmp_path):
    path = tmp_path / "opt.ckpt"
    with kavrex.Optimizer([0.0] * N, -5.0, 5.0, seed=1) as opt:
        go_on(opt, 3)
        opt.save(path)
    path.write_bytes(repacked(lambda state, run: (state, at_generation(run, 2**31 - 2)))(
        path.read_bytes()))
    with kavrex.Optimizer.load(path) as opt:
        go_on(opt, 1)
        assert opt.generation == 2**31 - 1
        x = opt.ask()
        with pytest.raises(kavrex.RefusedError, match="tell at generation 2147483647, the last"):
            opt.tell([shifted_sphere(v) for v in x])
        assert opt.generation == 2**31 - 1
        opt.save(path)
    with kavrex.Optimizer.load(path) as again:
        assert again.generation == 2**31 - 1


@pytest.mark.parametrize("damage, message", [
    (lambda data: b"generation,evaluations\n", "is not a saved Kavrex run"),
    (lambda data: data[:20], "is not a saved Kavrex run"),
    (lambda data: data[:-1], "damaged or truncated: its CRC-32 does not match"),
    (lambda data: data + b"\0", "damaged or truncated"),
    (flipped(0), "is not a saved Kavrex run"),
    (flipped(30), "damaged or truncated"),
    (flipped(-100), "damaged or truncated"),
    (lambda data: data[:8] + struct.pack("<I", 2) + data[12:], "format version 2"),
    # Intact for the binding, damaged for the library: load_Lauf refuses it.
    (lambda data: crc_mended(flipped(-100)(data)), "the library refused the run's state"),
    (repacked(lambda state, run: (state, run[:-8])), "the library refused the run's state"),
    (repacked(lambda state, run: (dict(state, n=5, best_x=state["best_x"] + [0.0]), run)),
     r"does not write \(a run of another size\)"),
    (repacked(lambda state, run: (dict(state, told=3), run)), "counters that disagree"),
    (repacked(lambda state, run: (dict(state, kind="minimize"), run)),
     "holds the state of minimize, not of Optimizer"),
])
def test_a_damaged_file_is_refused(tmp_path, damage, message):
    path = tmp_path / "opt.ckpt"
    with kavrex.Optimizer([0.0] * N, -5.0, 5.0, seed=1) as opt:
        go_on(opt, 5)
        opt.save(path)
    path.write_bytes(damage(path.read_bytes()))
    with pytest.raises(kavrex.CheckpointError, match=message) as refused:
        kavrex.Optimizer.load(path)
    assert str(path) in str(refused.value)
    # And the same bytes as a pickle.
    with pytest.raises(kavrex.CheckpointError, match="the pickled Optimizer"):
        pickle.loads(pickle.dumps(_Pickled(path.read_bytes())))


class _Pickled:
    # Pickles as an Optimizer holding data.
    def __init__(self, data):
        self.data = data

    def __reduce__(self):
        return (kavrex.optimizer._unpickle, (self.data,))


RESTARTS = dict(min_step_size=1e-4, restarts=2, seed=11, max_generations=None)

CHILD = """
import os, pickle, signal, sys
sys.path.insert(0, %(tests)r)
import kavrex
from problems import rastrigin
kills = {int(k) for k in sys.argv[4:]}
count = [0]
def f(x):
    count[0] += 1
    if count[0] in kills:
        os.kill(os.getpid(), signal.SIGKILL)
    return rastrigin(x)
result = kavrex.minimize(f, [3.0] * %(n)d, -5.0, 5.0, checkpoint=sys.argv[1], checkpoint_every=7,
                         log=sys.argv[2], **%(restarts)r)
with open(sys.argv[3], "wb") as out:
    pickle.dump(result, out)
"""


def summary(result):
    return (result.x.tobytes(), result.fun, result.evaluations, result.generations,
            result.stop_reason, result.message, result.success, result.seed, result.history,
            result.runs)


@pytest.fixture(scope="module")
def uninterrupted(tmp_path_factory):
    log = tmp_path_factory.mktemp("whole") / "run.csv"
    result = kavrex.minimize(rastrigin, [3.0] * N, -5.0, 5.0, log=log, **RESTARTS)
    assert len(result.runs) == 3
    return result, log.read_bytes()


@pytest.mark.parametrize("kills", [
    ["first run"],
    ["restart"],
    ["first run", "restart"],    # killed twice
])
def test_a_killed_minimize_started_again_ends_as_if_never_killed(python_env, tmp_path,
                                                                 uninterrupted, kills):
    whole, whole_log = uninterrupted
    # Evaluations counted in each process anew: a kill in the middle of a
    # generation, some generations after a checkpoint.
    after_first = whole.runs[0].evaluations
    at = {"first run": 15 * 10 + 5, "restart": after_first + 17 * whole.runs[1].popsize + 3}
    checkpoint, log, out = tmp_path / "run.ckpt", tmp_path / "run.csv", tmp_path / "result"
    child = tmp_path / "child.py"
    child.write_text(CHILD % dict(tests=TESTS, n=N, restarts=RESTARTS))
    done = 0
    for kill in kills:
        started = subprocess.run([sys.executable, child, checkpoint, log, out,
                                  str(at[kill] - done)], env=python_env, capture_output=True)
        assert started.returncode == -signal.SIGKILL, started.stderr.decode()
        assert checkpoint.exists() and not out.exists()
        # The next process starts at the last checkpoint: a multiple of 7
        # generations, counted over the call.
        state, _ = _checkpoint.unpack(checkpoint.read_bytes(), "checkpoint", "minimize")
        done = state["evaluations"]
        assert state["history"]["entries"] % 7 == 0 and state["history"]["entries"]
    finished = subprocess.run([sys.executable, child, checkpoint, log, out], env=python_env,
                              capture_output=True)
    assert finished.returncode == 0, finished.stderr.decode()
    with open(out, "rb") as f:
        assert summary(pickle.load(f)) == summary(whole)
    assert log.read_bytes() == whole_log
    assert sorted(os.listdir(tmp_path)) == ["child.py", "result", "run.ckpt", "run.ckpt.history", "run.csv"]


def test_a_finished_checkpoint_gives_its_result_again(tmp_path):
    checkpoint = tmp_path / "run.ckpt"
    first = kavrex.minimize(rastrigin, [3.0] * N, -5.0, 5.0, checkpoint=checkpoint,
                            log=tmp_path / "first.csv", **RESTARTS)

    def never(x):
        raise AssertionError("evaluated again")

    # Without a seed the checkpoint's seeds go on.
    again = kavrex.minimize(never, [3.0] * N, -5.0, 5.0, checkpoint=checkpoint,
                            log=tmp_path / "again.csv", **dict(RESTARTS, seed=None))
    assert summary(again) == summary(first)
    assert (tmp_path / "again.csv").read_bytes() == (tmp_path / "first.csv").read_bytes()


@pytest.mark.parametrize("change, message", [
    (dict(x0=[0.0] * (N + 1)), "N is 4 there, 5 in this call"),
    (dict(upper=[5.0, 5.0, 4.0, 5.0]), r"upper\[2\] is 5.0 there, 4.0 in this call"),
    (dict(lower=None, upper=None, bounds=[(-5.0, 5.0)] * 3 + [(-5.0, 6.0)]),
     r"upper\[3\] is 5.0 there, 6.0"),
    (dict(popsize=12), "popsize is 10 there, 12 in this call"),
    (dict(seed=8), "seed is 7 there, 8 in this call"),
    (dict(max_generations=50), "max_generations is 30 there, 50 in this call"),
    (dict(portable=True), "portable is False there, True in this call"),
])
def test_a_checkpoint_of_another_problem_is_refused(tmp_path, change, message):
    checkpoint = tmp_path / "run.ckpt"
    args = dict(f=shifted_sphere, x0=[0.0] * N, lower=-5.0, upper=5.0, seed=7,
                max_generations=30, checkpoint=checkpoint, checkpoint_every=5)
    kavrex.minimize(**args)
    args.update(change)
    with pytest.raises(kavrex.CheckpointError,
                       match="checkpoint %s was written for another problem: %s"
                       % (checkpoint, message)):
        kavrex.minimize(**args)


@pytest.mark.parametrize("content, message", [
    (b"", "is not a saved Kavrex run"),
    ("optimizer", "holds the state of Optimizer, not of minimize"),
])
def test_minimize_refuses_a_file_that_is_no_checkpoint_of_it(tmp_path, content, message):
    checkpoint = tmp_path / "run.ckpt"
    if content == "optimizer":
        with kavrex.Optimizer([0.0] * N, -5.0, 5.0) as opt:
            opt.save(checkpoint)
    else:
        checkpoint.write_bytes(content)
    with pytest.raises(kavrex.CheckpointError, match="checkpoint %s %s" % (checkpoint, message)):
        kavrex.minimize(shifted_sphere, [0.0] * N, -5.0, 5.0, checkpoint=checkpoint)
    assert issubclass(kavrex.CheckpointError, (kavrex.ArgumentError, ValueError))


def test_a_save_at_generation_5000_costs_what_one_at_500_does():
    # The history is appended, not rewritten: the benchmark
    # (python/bench/measure.py checkpoints) has the two within 1.2x of each
    # other; this bound is loose, for a loaded machine.
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(__file__)), "bench"))
    try:
        import measure
    finally:
        del sys.path[0]
    _, early, late = measure.checkpoint_saves()
    assert late < 3 * early, (early, late)


@pytest.mark.parametrize("damage, message", [
    (lambda p: p.unlink(), "its history file .*run.ckpt.history cannot be read"),
    (lambda p: p.write_bytes(p.read_bytes()[:-3]), "is damaged or truncated"),
    (lambda p: p.write_bytes(p.read_bytes().replace(b"1", b"2", 1)), "is damaged or truncated"),
])
def test_a_checkpoint_without_its_history_is_refused(tmp_path, damage, message):
    args = dict(f=shifted_sphere, x0=[0.0] * 4, lower=-5.0, upper=5.0, seed=3,
                max_generations=30, checkpoint=tmp_path / "run.ckpt")
    kavrex.minimize(**args)
    damage(tmp_path / "run.ckpt.history")
    with pytest.raises(kavrex.CheckpointError, match=message):
        kavrex.minimize(**args)


def interrupted_after(evaluations):
    """The sphere, until the process is interrupted after that many evaluations."""
    calls = []

    def f(x):
        calls.append(1)
        if len(calls) > evaluations:
            raise KeyboardInterrupt
        return shifted_sphere(x)
    return f


def test_what_a_crash_left_beyond_the_last_save_is_cut_off(tmp_path):
    args = dict(x0=[0.0] * 4, lower=-5.0, upper=5.0, seed=3, max_generations=40,
                checkpoint_every=5)
    whole = kavrex.minimize(shifted_sphere, **args)
    with pytest.raises(KeyboardInterrupt):
        kavrex.minimize(interrupted_after(125), checkpoint=tmp_path / "run.ckpt", **args)
    with open(tmp_path / "run.ckpt.history", "ab") as f:
        f.write(b'[13,130,1.0,1.0,0.01,[0,0')      # an append the crash broke off
    resumed = kavrex.minimize(shifted_sphere, checkpoint=tmp_path / "run.ckpt", **args)
    assert resumed.history == whole.history and resumed.x.tolist() == whole.x.tolist()


def test_a_checkpoint_of_the_earlier_layout_resumes(tmp_path):
    # Before the history file: the history inline, no sigma0, tolfun, tolx.
    args = dict(x0=[0.0] * 4, lower=-5.0, upper=5.0, seed=3, max_generations=40,
                checkpoint_every=5)
    whole = kavrex.minimize(shifted_sphere, **args)
    path = tmp_path / "run.ckpt"
    with pytest.raises(KeyboardInterrupt):
        kavrex.minimize(interrupted_after(125), checkpoint=path, **args)
    state, run = _checkpoint.unpack(path.read_bytes(), "test", "minimize")
    lines = (tmp_path / "run.ckpt.history").read_text().splitlines()
    state["history"] = [json.loads(line) for line in lines]
    del state["elapsed"]
    for name in ("sigma0", "tolfun", "tolx"):
        del state["arguments"][name]
    for name in ("tolfun", "tolx", "timeout", "elapsed", "bests", "last_qualities", "injected",
                 "lower", "upper"):
        del state["optimizer"][name]
    path.write_bytes(_checkpoint.pack(state, run))
    (tmp_path / "run.ckpt.history").unlink()
    resumed = kavrex.minimize(shifted_sphere, checkpoint=path, **args)
    assert resumed.history == whole.history and resumed.x.tolist() == whole.x.tolist()


@pytest.mark.skipif(os.name != "posix", reason="file modes are POSIX's")
@pytest.mark.parametrize("umask", [0o022, 0o077, 0o002])
def test_checkpoints_get_the_mode_the_umask_leaves_here_and_in_the_demo(tmp_path, umask):
    # One rule for every checkpoint a user gets: that of an ordinary file.
    demo = os.environ.get("KAVREX_DEMO")
    before = os.umask(umask)
    try:
        with kavrex.Optimizer([0.0] * N, -5.0, 5.0, seed=7) as opt:
            opt.save(tmp_path / "opt.ckpt")
        kavrex.minimize(shifted_sphere, [0.0] * N, -5.0, 5.0, max_generations=3, seed=7,
                        checkpoint=tmp_path / "minimize.ckpt")
        files = ["opt.ckpt", "minimize.ckpt", "minimize.ckpt.history"]
        if demo:
            # Exit status 3: stopped at the generation limit, as asked.
            child = subprocess.run([demo, "--dim", "2", "--max-generations", "3", "--quiet",
                                    "--checkpoint", str(tmp_path / "demo.ckpt")],
                                   capture_output=True, text=True)
            assert child.returncode == 3, child.stderr
            files.append("demo.ckpt")
    finally:
        os.umask(before)
    modes = {name: stat.S_IMODE(os.stat(tmp_path / name).st_mode) for name in files}
    assert modes == dict.fromkeys(files, 0o666 & ~umask)
    assert sorted(os.listdir(tmp_path)) == sorted(files)
