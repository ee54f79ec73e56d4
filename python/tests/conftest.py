import gc
import os
import sys
import threading

import pytest

PYTHON_FOLDER = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
if PYTHON_FOLDER not in sys.path:
    sys.path.insert(0, PYTHON_FOLDER)

from kavrex import _library  # noqa: E402


class CountedLibrary:
    """The library as the binding sees it in a test: run objects are
    counted, and the default run's exports are refused, as the binding
    must leave that run to the host."""

    def __init__(self, lib):
        self._lib = lib
        self._count = threading.Lock()
        self.made = self.freed = 0

    def __getattr__(self, name):
        if name in _library.DEFAULT_RUN_EXPORTS:
            raise AssertionError("the binding called %s, an export of the default run" % name)
        return getattr(self._lib, name)

    def new_Lauf(self):
        lauf = self._lib.new_Lauf()
        with self._count:
            self.made += lauf is not None
        return lauf

    def free_Lauf(self, lauf):
        with self._count:
            self.freed += lauf is not None
        self._lib.free_Lauf(lauf)

    def live(self):
        return self.made - self.freed


@pytest.fixture(autouse=True)
def run_objects(monkeypatch):
    """Every test must release every run object it made, whatever it raised."""
    counted = CountedLibrary(_library.library())
    monkeypatch.setattr(_library, "library", lambda: counted)
    yield counted
    gc.collect()
    if counted.live():
        pytest.fail("the test left %d run objects unreleased" % counted.live())


@pytest.fixture
def default_run(run_objects):
    """The library itself, for driving its default run past the binding."""
    lib = run_objects._lib
    yield lib
    lib.freeDll()


@pytest.fixture
def python_env():
    """Environment for a child python3 that imports this package."""
    env = dict(os.environ)
    env["PYTHONPATH"] = PYTHON_FOLDER + os.pathsep + env.get("PYTHONPATH", "")
    env["PYTHONDONTWRITEBYTECODE"] = "1"
    return env
