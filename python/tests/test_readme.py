"""The manual's Python examples run unchanged, each as a program of its own."""

import subprocess
import sys

import pytest

from readme_examples import blocks, examples

EXAMPLES = examples()


def test_the_pages_have_their_examples():
    # The front page's one; on the Python page ask/tell, minimize, saving,
    # runs in threads, a process pool, dask, restarts.
    assert len(blocks("README.md")) >= 1
    assert len(blocks("docs/python.md")) >= 7


@pytest.mark.parametrize("code", EXAMPLES, ids=lambda code: code.splitlines()[-1][:40])
def test_readme_example_runs(python_env, tmp_path, code):
    if "dask" in code:
        pytest.importorskip("distributed")
    (tmp_path / "example.py").write_text(code)
    child = subprocess.run([sys.executable, "example.py"], cwd=tmp_path, env=python_env,
                           capture_output=True, text=True, timeout=300)
    assert child.returncode == 0, child.stdout + child.stderr
    assert child.stdout.strip()
