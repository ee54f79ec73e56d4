import ctypes
import os
import sys

import pytest

PYTHON_FOLDER = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
if PYTHON_FOLDER not in sys.path:
    sys.path.insert(0, PYTHON_FOLDER)

from kavrex import _library  # noqa: E402


def run_active():
    # Row 0 is served exactly while the library has a run.
    q = ctypes.c_double()
    with _library.lock:
        return bool(_library.library().get_Nachkommen_Q(ctypes.byref(q), 0))


@pytest.fixture(autouse=True)
def no_run_left_behind():
    """Every test must leave the library without a run, whatever it raised."""
    yield
    if run_active():
        _library.library().freeDll()
        from kavrex import optimizer
        optimizer._active_token = None
        pytest.fail("the test left a run active in the library")


@pytest.fixture
def python_env():
    """Environment for a child python3 that imports this package."""
    env = dict(os.environ)
    env["PYTHONPATH"] = PYTHON_FOLDER + os.pathsep + env.get("PYTHONPATH", "")
    env["PYTHONDONTWRITEBYTECODE"] = "1"
    return env

