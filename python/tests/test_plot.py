"""plot() and the command line python3 -m kavrex.plot."""

import os
import subprocess
import sys

import pytest

import kavrex
from kavrex import HistoryEntry
from problems import shifted_sphere

TRACE = """generation,evaluations,best_of_generation,best_so_far,sigma,x0,x1
1,10,4.5,4.5,0.0095,0.1,0.2
2,20,5.0,4.5,0.0090,0.1,0.2
3,30,0.25,0.25,0.0080,0.9,1.1
4,40,nan,0.25,0.0070,0.9,1.1
"""

PNG = b"\x89PNG\r\n\x1a\n"


def is_picture(path):
    data = path.read_bytes()
    if path.suffix.lower() == ".png":
        return data.startswith(PNG)
    if path.suffix.lower() == ".pdf":
        return data.startswith(b"%PDF-")
    return b"<svg" in data[:2000] and data.rstrip().endswith(b"</svg>")


def histories():
    reached_zero = [HistoryEntry(g, 10 * g, q, q, 0.01 / g, (q,))
                    for g, q in enumerate([3.0, 0.5, 0.0], start=1)]
    negative = [HistoryEntry(g, 10 * g, q, q, 0.01, (q,))
                for g, q in enumerate([2.0, -1.0, -7.5], start=1)]
    return {"reached zero": reached_zero, "negative": negative}


@pytest.fixture(scope="module")
def matplotlib():
    return pytest.importorskip("matplotlib")


@pytest.mark.parametrize("suffix", [".png", ".svg", ".pdf", ".PNG", ".Svg", ".PDF"])
def test_plot_of_a_result_and_of_its_log(matplotlib, tmp_path, suffix):
    log = tmp_path / "run.csv"
    result = kavrex.minimize(shifted_sphere, [0.0] * 3, -5.0, 5.0, max_generations=60,
                             min_step_size=1e-3, restarts=2, log=log)
    assert len(result.runs) == 3
    for source in (result, result.history, log, str(log)):
        path = tmp_path / ("convergence" + suffix)
        kavrex.plot(source, path)
        assert is_picture(path)
        path.unlink()


def test_the_title_tells_two_plots_apart(matplotlib, tmp_path, monkeypatch):
    # Function, N and seed where the source knows them.
    titles = []
    from matplotlib.figure import Figure
    monkeypatch.setattr(Figure, "suptitle", lambda self, text, **kw: titles.append(text))
    log = tmp_path / "run.csv"
    result = kavrex.minimize(shifted_sphere, [0.0] * 3, -5.0, 5.0, max_generations=5, seed=17,
                             log=log)
    for source in (result, log, result.history):
        kavrex.plot(source, tmp_path / "p.png")
    assert titles[0].startswith("shifted_sphere, N = 3, seed 17: best ")
    assert titles[1].startswith("N = 3, seed 17: best ")
    assert titles[2].startswith("N = 3: best ")


@pytest.mark.parametrize("name", sorted(histories()))
def test_plot_of_qualities_not_above_zero(matplotlib, tmp_path, name):
    path = tmp_path / "q.png"
    kavrex.plot(histories()[name], path, title=name)
    assert is_picture(path)


@pytest.mark.parametrize("history, path, message", [
    (histories()["negative"], "picture.jpg", "must end in .png, .svg or .pdf"),
    ([], "picture.png", "history is empty"),
])
def test_plot_refuses(tmp_path, history, path, message):
    with pytest.raises(kavrex.ArgumentError, match=message):
        kavrex.plot(history, tmp_path / path)


def test_read_trace_finds_columns_by_name(tmp_path):
    path = tmp_path / "t.csv"
    # Reordered, with a column the reader does not know.
    path.write_text("sigma,best_so_far,note,x1,generation,x0,best_of_generation,evaluations\n"
                    "0.01,2.5,hi,-1.5,7,0.5,3.0,70\n")
    assert kavrex.read_trace(path) == [HistoryEntry(7, 70, 3.0, 2.5, 0.01, (0.5, -1.5))]


def run_cli(env, *args):
    return subprocess.run([sys.executable, "-m", "kavrex.plot", *map(str, args)],
                          env=env, capture_output=True, text=True)


@pytest.mark.parametrize("suffix", [".png", ".svg", ".pdf"])
def test_cli_draws_a_trace(matplotlib, python_env, tmp_path, suffix):
    trace = tmp_path / "trace.csv"
    trace.write_text(TRACE)
    out = tmp_path / ("plot" + suffix)
    child = run_cli(python_env, trace, out)
    assert child.returncode == 0, child.stderr
    assert child.stderr == ""
    assert is_picture(out)


@pytest.mark.parametrize("content, status, message", [
    ("generation,evaluations,best_so_far,x0\n1,10,2.0,0.5\n", 1,
     "the header lacks the columns best_of_generation, sigma"),
    (TRACE.replace("0.0080", "fast"), 1, "line 4: could not convert string to float: 'fast'"),
    (TRACE.replace("0.0080,", ""), 1, "line 4: 6 fields where the header has 7"),
    (TRACE.splitlines()[0] + "\n", 1, "has a header but no rows"),
    ("", 1, "is empty"),
    (None, 1, "No such file"),
])
def test_cli_explains_a_bad_trace(python_env, tmp_path, content, status, message):
    trace = tmp_path / "trace.csv"
    if content is not None:
        trace.write_text(content)
    child = run_cli(python_env, trace, tmp_path / "plot.png")
    assert (child.returncode, child.stdout) == (status, "")
    assert message in child.stderr
    assert not (tmp_path / "plot.png").exists()


@pytest.mark.parametrize("args, message", [
    ([], "the following arguments are required: trace, out"),
    (["trace.csv", "plot.gif"], "must end in .png, .svg or .pdf"),
])
def test_cli_usage_errors(python_env, tmp_path, args, message):
    (tmp_path / "trace.csv").write_text(TRACE)
    child = subprocess.run([sys.executable, "-m", "kavrex.plot", *args], env=python_env,
                           cwd=tmp_path, capture_output=True, text=True)
    assert child.returncode == 2
    assert message in child.stderr


def hiding(python_env, tmp_path, module):
    """python_env with a module that cannot be imported, ahead of the real one."""
    fake = tmp_path / "hide" / module
    fake.mkdir(parents=True)
    (fake / "__init__.py").write_text(
        "raise ModuleNotFoundError(%r, name=%r)\n" % ("No module named '%s'" % module, module))
    python_env["PYTHONPATH"] = str(tmp_path / "hide") + os.pathsep + python_env["PYTHONPATH"]
    return python_env


@pytest.mark.parametrize("module", ["matplotlib", "numpy"])
def test_cli_without_what_it_needs_says_so_in_one_line(python_env, tmp_path, module):
    trace = tmp_path / "trace.csv"
    trace.write_text(TRACE)
    child = run_cli(hiding(python_env, tmp_path, module), trace, tmp_path / "plot.png")
    assert child.returncode == 3
    assert child.stderr.count("\n") == 1, child.stderr
    assert "%s is needed" % module in child.stderr and sys.executable in child.stderr
    assert "apt-get install python3-%s" % module in child.stderr
    assert not (tmp_path / "plot.png").exists()


def test_without_numpy_the_package_names_it_when_it_is_needed(python_env, tmp_path):
    child = subprocess.run([sys.executable, "-c", "import kavrex; kavrex.minimize"],
                           env=hiding(python_env, tmp_path, "numpy"), capture_output=True,
                           text=True)
    assert child.returncode == 1
    assert "ImportError: kavrex.minimize needs numpy" in child.stderr
    assert "apt-get install python3-numpy" in child.stderr
